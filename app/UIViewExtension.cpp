/*
 * Styles views and pins them to their superview. The two shadows share one helper, as do the two
 * edge-pinning calls, and rounding and shadows both switch clipping through setClipsToBounds.
 * Rounding turns clipping on and a shadow turns it off, so on one view the later call decides
 * whether content is cut at its bounds.
 */
#include "app/UIViewExtension.h"

#include <optional>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/View.h"

namespace keyvant {
namespace {

void applyShadow(platform::ui::View& view, const std::string& colorName, const platform::ui::Color& fallback,
                 double opacity, double radius) {
  auto& layer = view.layer();
  // A shadow is drawn outside the view's bounds, so a layer that masks to its bounds would cut it
  // off.
  UIViewExtension::setClipsToBounds(view, false);
  layer.shadowColor = platform::ui::Color::named(colorName).value_or(fallback);
  layer.shadowOpacity = opacity;
  // No offset, so the shadow spreads evenly on all four sides.
  layer.shadowOffset = {0, 0};
  layer.shadowRadius = radius;
}

void pinToSuperview(platform::ui::View& view, platform::ui::LayoutAttribute first,
                    platform::ui::LayoutAttribute second) {
  const auto superview = view.superview();
  // Add the view to its superview before this call; otherwise no constraint is made.
  if (!superview) return;
  platform::ui::LayoutConstraint::activate(
      {view.anchor(first).constraintEqualTo(superview->anchor(first)),
       view.anchor(second).constraintEqualTo(superview->anchor(second))});
}

}  // namespace

void UIViewExtension::roundCorners(platform::ui::View& view, unsigned corners, double radius) {
  setClipsToBounds(view, true);
  view.layer().cornerRadius = radius;
  // Bits outside the four corners are dropped; 0 leaves every corner square whatever the radius.
  view.layer().maskedCorners = corners & RectCorner::allCorners;
}

void UIViewExtension::dropShadow(platform::ui::View& view) {
  applyShadow(view, "PVShadowColor", platform::ui::Color::clear(), 0.5, 12);
}

void UIViewExtension::dropVioletShadow(platform::ui::View& view) {
  applyShadow(view, "PVVioletBG", platform::ui::Color::white(), 0.25, 10);
}

void UIViewExtension::fillSuperviewVertically(platform::ui::View& view) {
  pinToSuperview(view, platform::ui::LayoutAttribute::top, platform::ui::LayoutAttribute::bottom);
}

void UIViewExtension::fillSuperviewHorizontally(platform::ui::View& view) {
  pinToSuperview(view, platform::ui::LayoutAttribute::leading, platform::ui::LayoutAttribute::trailing);
}

void UIViewExtension::setClipsToBounds(platform::ui::View& view, bool clips) {
  view.setClipsToBounds(clips);
  view.layer().masksToBounds = clips;
}

void UIViewExtension::setActionEnabled(platform::ui::View& button, bool enabled) {
  constexpr double kDisabledActionAlpha = 0.3;
  button.setUserInteractionEnabled(enabled);
  button.setAlpha(enabled ? 1.0 : kDisabledActionAlpha);
}

}  // namespace keyvant
