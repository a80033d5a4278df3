#pragma once

#include <memory>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class ImageView;
class Label;
}  // namespace platform::ui

namespace keyvant {

// A shortcut row of the home screen: an icon and a title.
class PVMFATableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "PVMFATableViewCell";

  static std::shared_ptr<PVMFATableViewCell> make();

  std::weak_ptr<platform::ui::ImageView> imageIcon;
  std::weak_ptr<platform::ui::Label> titleLabel;
};

}  // namespace keyvant
