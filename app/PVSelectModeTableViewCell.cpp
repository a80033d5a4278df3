/*
 * Builds a table cell with a header of icon, title and tick above an area for an animation. The
 * views are laid out once for a fixed width, and the cell's fields are then pointed at them for
 * later filling. The tick starts hidden, so a new cell shows as not selected.
 */
#include "app/PVSelectModeTableViewCell.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

constexpr double kCellWidth = 390;
constexpr double kCellHeaderHeight = 78;
constexpr double kCellIconSize = 40;
constexpr double kCellMargin = 20;
constexpr double kCellAnimationHeight = 190;

}  // namespace

PVSelectModeTableViewCell::PVSelectModeTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::standard, kReuseIdentifier) {
  const auto content = contentView();
  auto image = std::make_shared<ui::ImageView>(ui::Rect{kCellMargin, (kCellHeaderHeight - kCellIconSize) / 2, kCellIconSize, kCellIconSize});
  // The title starts at 80, 20 after the icon, and is 390 - 80 - 80 = 230 wide. It ends at 310, 20
  // before the tick at 330.
  auto title = std::make_shared<ui::Label>(
      ui::Rect{2 * kCellMargin + kCellIconSize, 0, kCellWidth - 4 * kCellMargin - 2 * kCellIconSize, kCellHeaderHeight});
  auto tick = std::make_shared<ui::ImageView>(ui::Image::named("select_icon"));
  tick->setFrame({kCellWidth - kCellMargin - kCellIconSize, (kCellHeaderHeight - kCellIconSize) / 2, kCellIconSize, kCellIconSize});
  tick->setHidden(true);
  // Starts right below the header, at 78, and ends at 268, the height the cell needs to show it in
  // full.
  auto animation = std::make_shared<ui::View>(ui::Rect{kCellMargin, kCellHeaderHeight, kCellWidth - 2 * kCellMargin, kCellAnimationHeight});
  // The casts give the list a single element type.
  for (const auto& view : {std::static_pointer_cast<ui::View>(animation), std::static_pointer_cast<ui::View>(image),
                           std::static_pointer_cast<ui::View>(title), std::static_pointer_cast<ui::View>(tick)}) {
    content->addSubview(view);
  }
  viewAnimation = animation;
  viewImage = image;
  viewTitle = title;
  imageTick = tick;
}

}  // namespace keyvant
