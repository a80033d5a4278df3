#pragma once

#include <memory>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class ImageView;
class Label;
}  // namespace platform::ui

namespace keyvant {

// One row of the settings lists: an icon and a title.
class PVSettingsTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "settingsCell";

  PVSettingsTableViewCell();

  // Rounds the content view so that a section's rows make one card: the only row all corners,
  // the first its top ones, the last its bottom ones, the rows between none.
  void roundAsCard(int row, int rowsInSection);

  std::weak_ptr<platform::ui::Label> titleLabel;
  std::weak_ptr<platform::ui::ImageView> imageIcon;
};

}  // namespace keyvant
