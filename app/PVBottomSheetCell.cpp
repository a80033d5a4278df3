/*
 * Places the icon, title and tick of an option row by hand, reading the icon's width and the
 * title's leading space from two constraints. With both constants at 0 the title moves to the left
 * margin.
 */
#include "app/PVBottomSheetCell.h"

#include <algorithm>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"

namespace keyvant {
namespace {

constexpr double kMargin = 20;
constexpr double kIconHeight = 24;
constexpr double kTickSize = 20;

}  // namespace

PVBottomSheetCell::PVBottomSheetCell()
    : platform::ui::TableViewCell(platform::ui::TableViewCellStyle::standard, kReuseIdentifier) {}

void PVBottomSheetCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  const auto area = bounds();
  const double iconWidth = platform::ui::LayoutConstraint::constantOf(imageWidthConstraint);
  // Width 24 and leading 16 give 20 + 24 + 16 = 60.
  const double titleX =
      kMargin + iconWidth + platform::ui::LayoutConstraint::constantOf(titleLeadingConstraint);
  const double tickX = area.width() - kMargin - kTickSize;
  if (const auto icon = imageIcon.lock()) {
    icon->setFrame({kMargin, (area.height() - kIconHeight) / 2, iconWidth, kIconHeight});
  }
  if (const auto title = labelTitle.lock()) {
    // Stops 10 before the tick, and the width never goes below zero in a narrow row.
    title->setFrame({titleX, 0, std::max(0.0, tickX - kMargin / 2 - titleX), area.height()});
  }
  if (const auto tick = imageTick.lock())
    tick->setFrame({tickX, (area.height() - kTickSize) / 2, kTickSize, kTickSize});
}

}  // namespace keyvant
