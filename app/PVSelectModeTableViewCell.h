#pragma once

#include <memory>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class ImageView;
class Label;
class View;
}  // namespace platform::ui

namespace keyvant {

// One mode of the preferred-mode chooser: its image and title, the tick of the selected row and,
// below, the room for the mode's animation that shows while the row is open.
class PVSelectModeTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "PVSelectModeTableViewCell";

  PVSelectModeTableViewCell();

  std::weak_ptr<platform::ui::View> viewAnimation;
  std::weak_ptr<platform::ui::ImageView> viewImage;
  std::weak_ptr<platform::ui::Label> viewTitle;
  std::weak_ptr<platform::ui::ImageView> imageTick;
};

}  // namespace keyvant
