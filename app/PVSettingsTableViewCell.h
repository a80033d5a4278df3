#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class ImageView;
class Label;
class TableView;
}  // namespace platform::ui

namespace keyvant {

// One row of the settings lists: an icon and a title.
class PVSettingsTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "settingsCell";

  PVSettingsTableViewCell();

  // A reused row of `table`, else a new one.
  static std::shared_ptr<PVSettingsTableViewCell> dequeue(platform::ui::TableView& table);
  // The number of rows in `section` of a grouped list; none for a section it does not have.
  template <class Row>
  static int rowCount(const std::vector<std::vector<Row>>& sections, int section) {
    return section >= 0 && section < static_cast<int>(sections.size())
               ? static_cast<int>(sections[static_cast<std::size_t>(section)].size())
               : 0;
  }

  // Rounds the content view so that a section's rows make one card: the only row all corners,
  // the first its top ones, the last its bottom ones, the rows between none.
  void roundAsCard(int row, int rowsInSection);

  std::weak_ptr<platform::ui::Label> titleLabel;
  std::weak_ptr<platform::ui::ImageView> imageIcon;
};

}  // namespace keyvant
