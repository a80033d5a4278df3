/*
 * Builds the drawer card whose preferences sit in a panel under the profile strip. make() lays out
 * the views and hands them to the weak fields, then awakeFromNib() shapes them from the content's
 * width.
 */
#include "app/PVAuthHomeMFACell.h"

#include "app/UIColorExtension.h"
#include "app/UIViewExtension.h"

namespace keyvant {

namespace ui = platform::ui;

std::shared_ptr<PVAuthHomeMFACell> PVAuthHomeMFACell::make() {
  auto cell = std::make_shared<PVAuthHomeMFACell>();
  auto content = std::make_shared<ui::View>(ui::Rect{20, 10, kDesignWidth, 260});
  auto preferences = std::make_shared<ui::View>(ui::Rect{0, 80, kDesignWidth, 180});
  content->addSubview(preferences);
  cell->addPreferenceViews(content, preferences);
  cell->contentView()->addSubview(content);
  cell->viewContent = content;
  cell->viewMFAContent = preferences;
  // Must come after the two fields are set: with viewContent empty, awakeFromNib() returns before
  // this card's rounding and shadow.
  cell->awakeFromNib();
  return cell;
}

void PVAuthHomeMFACell::awakeFromNib() {
  PVAuthHomePreferenceCell::awakeFromNib();
  const auto content = viewContent.lock();
  if (!content) return;
  const double radius = content->bounds().width() / 10;
  UIViewExtension::roundCorners(*content, RectCorner::allCorners, radius);
  // The panel takes the card's radius, and its bottom right corner is left out of the rounding.
  if (const auto preferences = viewMFAContent.lock()) {
    UIViewExtension::roundCorners(
        *preferences, RectCorner::topLeft | RectCorner::topRight | RectCorner::bottomLeft, radius);
  }
  UIViewExtension::dropVioletShadow(*content);
}

ui::Color PVAuthHomeMFACell::preferenceTint() const { return UIColorExtension::fromHexString("F8C92E"); }

}  // namespace keyvant
