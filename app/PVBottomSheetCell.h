#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class ImageView;
class Label;
class LayoutConstraint;
}  // namespace platform::ui

namespace keyvant {

// One option of the bottom sheet: an icon, the title and a tick.
class PVBottomSheetCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "PVBottomSheetCell";

  PVBottomSheetCell();

  std::weak_ptr<platform::ui::Label> labelTitle;
  std::weak_ptr<platform::ui::ImageView> imageIcon;
  std::weak_ptr<platform::ui::ImageView> imageTick;
  std::weak_ptr<platform::ui::LayoutConstraint> imageWidthConstraint;
  std::weak_ptr<platform::ui::LayoutConstraint> titleLeadingConstraint;

  // The prototype's constraints, solved: icon, then title after its leading space, tick at the end.
  void layoutSubviews() override;
};

}  // namespace keyvant
