/*
 * Draws a service icon as a selected chip by adding subviews to a view the caller owns. The traits
 * pick one of two paths: a flat bordered circle, or a white icon over a gradient disc. Nothing
 * drawn earlier is removed here, so a caller that redraws must clear its view first.
 */
#include "search_ui/Suggestions/SelectedServiceChip.h"

#include "platform/ui/Layer.h"
#include "platform/ui/SystemVersion.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/KSDynamicColor.h"
#include "search_ui/KSThemeConfig.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Utils/CircularImageView.h"
#include "search_ui/Utils/ColorExtensions.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;
using SuggestionColors = ColorConstants::SuggestionVC;

constexpr int kDarkAppearanceSystem = 13;

}  // namespace

bool SelectedServiceChip::isDark(const ui::TraitCollection& traits) {
  return ui::SystemVersion::isAtLeast(kDarkAppearanceSystem) && traits.userInterfaceStyle == ui::UserInterfaceStyle::dark;
}

void SelectedServiceChip::tintWhite(ui::ImageView& view) {
  // A template image gives up its own colours and takes the tint; with no image set, just the tint
  // is stored.
  if (const auto drawn = view.image()) view.setImage(drawn->withRenderingMode(ui::ImageRenderingMode::alwaysTemplate));
  view.setTintColor(ui::Color::white());
}

void SelectedServiceChip::draw(ui::View& into, const std::shared_ptr<const ui::Image>& icon, double inset,
                               double width, double height, const ui::TraitCollection& traits) {
  if (isDark(traits)) {
    // Stays empty when the host has no theme config, and the circle is then made without a
    // background colour.
    std::optional<ui::Color> background;
    if (const auto config = KeloSearchKit::sharedInstance()->getSearchKitThemeConfig()) {
      background = KSDynamicResolved(config, &KSThemeConfig::tabBarSelectionIndicatorColor).resolved(traits);
    }
    into.addSubview(createCircularImageViewWithInset(icon, background, colorFromRGB(kBorderRGB), inset, width, height));
    return;
  }
  auto circle = createCircularImageViewWithInsetForGradient(icon, inset, width, height);
  tintWhite(*circle);
  // The gradient needs a view of its own, with the circle's frame, because it has to lie behind
  // the icon.
  auto backing = std::make_shared<ui::View>(circle->frame());
  auto gradient = std::make_shared<ui::GradientLayer>();
  gradient->colors = {SuggestionColors::Gradient::TopColor(), SuggestionColors::Gradient::BottomColor()};
  gradient->locations = {0, 1};
  gradient->frame = circle->bounds();
  // Half the width turns the square layer into a disc: 50 wide gives a radius of 25.
  gradient->cornerRadius = circle->frame().width() / 2;
  backing->layer().insertSublayer(gradient, 0);
  // The backing goes in before the circle; the other order would cover the icon.
  into.addSubview(backing);
  into.addSubview(circle);
}

}  // namespace searchkit
