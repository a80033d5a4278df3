/*
 * Makes colours from packed numbers and from light and dark pairs, and derives lighter shades.
 * Colours made from pairs choose their side whenever they are resolved, while the computed shades
 * are resolved at once in the application's current traits and do not follow a later change of
 * appearance.
 */
#include "search_ui/Utils/ColorExtensions.h"

#include <algorithm>

#include "platform/ui/Application.h"
#include "platform/ui/SystemVersion.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr int kDynamicColorSystem = 13;

}  // namespace

ui::Color colorFromRGB(std::uint32_t rgb) {
  constexpr double kMax = 255.0;
  // Each byte is shifted down, masked and divided by 255, so 0xFF8000 gives 1, about 0.502 and 0.
  // Bits above the lowest 24 are ignored.
  return ui::Color::rgba(((rgb >> 16) & 0xFF) / kMax, ((rgb >> 8) & 0xFF) / kMax, (rgb & 0xFF) / kMax);
}

ui::Color KSDynamicResolved(const KSDynamicColor& color) {
  if (!ui::SystemVersion::isAtLeast(kDynamicColorSystem)) return color.light;
  return ui::Color::dynamic([light = color.light, dark = color.dark](const ui::TraitCollection& traits) {
    return traits.userInterfaceStyle == ui::UserInterfaceStyle::dark ? dark : light;
  });
}

ui::Color KSDynamicResolved(std::shared_ptr<const KSThemeConfig> config, KSDynamicColor KSThemeConfig::*pair) {
  if (!ui::SystemVersion::isAtLeast(kDynamicColorSystem)) return (config.get()->*pair).light;
  // The closure holds the configuration and which pair to read, not the colours, so the
  // configuration lives as long as the colour does. `config` must not be null, as both paths
  // dereference it.
  return ui::Color::dynamic([config = std::move(config), pair](const ui::TraitCollection& traits) {
    const auto& colors = config.get()->*pair;
    return traits.userInterfaceStyle == ui::UserInterfaceStyle::dark ? colors.dark : colors.light;
  });
}

std::optional<ui::Color> adjust(const ui::Color& color, double percent) {
  const auto c = color.resolved(ui::Application::shared().traitCollection()).rgbComponents();
  if (!c) return std::nullopt;
  // A percent of 20 adds 0.2 to each part: 0.5 becomes 0.7 and 0.9 stops at 1.
  const double step = percent / 100;
  return ui::Color::rgba(std::min(c->red + step, 1.0), std::min(c->green + step, 1.0),
                         std::min(c->blue + step, 1.0), c->alpha);
}

ui::Color lighterColor(const ui::Color& color, double removeSaturation, double resultAlpha) {
  const auto hsb = color.resolved(ui::Application::shared().traitCollection()).hsbComponents();
  // A colour without such components comes back unchanged, with `resultAlpha` not applied;
  // `adjust` answers absent in the same case.
  if (!hsb) return color;
  return ui::Color::hsba(hsb->hue, std::max(hsb->saturation - removeSaturation, 0.0), hsb->brightness,
                         resultAlpha == -1 ? hsb->alpha : resultAlpha);
}

}  // namespace searchkit
