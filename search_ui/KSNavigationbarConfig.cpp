/*
 * Supplies the bar style, filling each unset field at its first read through orDefault and keeping
 * the result until a setter replaces it.
 */
#include "search_ui/KSNavigationbarConfig.h"

#include "search_ui/ThemeService.h"
#include "search_ui/Utils/ColorExtensions.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr double kTitleBaseSize = 17;
constexpr double kNavigationTitleSize = 20;

// Tests whether a value is stored, not what it is, so a host's false is kept; make runs only while
// the field is empty.
template <typename T, typename Make>
T& orDefault(std::optional<T>& stored, Make make) {
  if (!stored) stored = make();
  return *stored;
}

}  // namespace

bool KSNavigationbarConfig::backButtonAvailability() {
  return orDefault(backButtonAvailability_, [] { return true; });
}

bool KSNavigationbarConfig::isLightStatusbarStyle() {
  return orDefault(isLightStatusbarStyle_, [] { return true; });
}

ui::Color KSNavigationbarConfig::navigationBarButtonTintColor() {
  return orDefault(navigationBarButtonTintColor_, [] { return ui::Color::white(); });
}

KSDynamicColor KSNavigationbarConfig::navigationBarTintColor() {
  return orDefault(navigationBarTintColor_,
                   [] { return KSDynamicColor(colorFromRGB(0x3D9AF0), ui::Color::black()); });
}

bool KSNavigationbarConfig::navigationBarTranslucent() {
  return orDefault(navigationBarTranslucent_, [] { return false; });
}

ui::Font KSNavigationbarConfig::navigationTitleFont() {
  return orDefault(navigationTitleFont_, [] {
    // The name is tried at 17 points, with the system font at 17 when it yields no font; either
    // one is then resized to 20.
    const auto name = ThemeService::NormalTheme().fontName();
    return ui::Font::named(name, kTitleBaseSize)
        .value_or(ui::Font::systemFont(kTitleBaseSize))
        .withSize(kNavigationTitleSize);
  });
}

ui::Color KSNavigationbarConfig::navigationTitleColor() {
  return orDefault(navigationTitleColor_, [] { return ui::Color::white(); });
}

}  // namespace searchkit
