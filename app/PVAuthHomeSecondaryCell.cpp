/*
 * Builds the preferences card from two sibling panels, profile above and preferences below, inside
 * one outer view. The row layout, texts and button actions come from the base class; this code
 * adds the split, the rounding and the tint.
 */
#include "app/PVAuthHomeSecondaryCell.h"

#include "app/UIViewExtension.h"

namespace keyvant {

namespace ui = platform::ui;

std::shared_ptr<PVAuthHomeSecondaryCell> PVAuthHomeSecondaryCell::make() {
  auto cell = std::make_shared<PVAuthHomeSecondaryCell>();
  auto main = std::make_shared<ui::View>(ui::Rect{20, 10, kDesignWidth, 260});
  auto profile = std::make_shared<ui::View>(ui::Rect{0, 0, kDesignWidth, 80});
  auto preferences = std::make_shared<ui::View>(ui::Rect{0, 80, kDesignWidth, 180});
  main->addSubview(profile);
  main->addSubview(preferences);
  cell->addPreferenceViews(profile, preferences);
  cell->contentView()->addSubview(main);
  cell->viewMainContent = main;
  cell->viewProfileContent = profile;
  // Here viewContent is the lower panel, not the outer view, so awakeFromNib() puts its shadow on
  // the preferences panel.
  cell->viewContent = preferences;
  cell->awakeFromNib();
  return cell;
}

void PVAuthHomeSecondaryCell::awakeFromNib() {
  PVAuthHomePreferenceCell::awakeFromNib();
  if (const auto main = viewMainContent.lock()) {
    UIViewExtension::roundCorners(*main, RectCorner::allCorners, main->bounds().width() / 10);
  }
  const auto profile = viewProfileContent.lock();
  // The lower panel takes its radius from the profile's width, and without a profile it gets 0,
  // square corners.
  const double radius = profile ? profile->bounds().width() / 10 : 0;
  if (profile) {
    UIViewExtension::roundCorners(
        *profile, RectCorner::topLeft | RectCorner::topRight | RectCorner::bottomLeft, radius);
  }
  const auto content = viewContent.lock();
  if (!content) return;
  UIViewExtension::roundCorners(*content, RectCorner::allCorners, radius);
  UIViewExtension::dropVioletShadow(*content);
}

ui::Color PVAuthHomeSecondaryCell::preferenceTint() const { return pinkTint(); }

}  // namespace keyvant
