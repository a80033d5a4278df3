/*
 * Supplies the kit's colours and fonts through exchangeable themes. ThemeService holds the current
 * theme behind a mutex and hands it out as a shared pointer; callers ask it for values when they
 * style a view. NormalTheme looks its values up in the host's configuration at each call, so a
 * changed configuration shows at the next styling. The fixed themes, dark and custom, use built-in
 * values instead. Replacing the theme does not restyle views that were coloured before.
 */
#include "search_ui/ThemeService.h"

#include <cstdint>

#include "search_ui/KSFontConfig.h"
#include "search_ui/KSNavigationbarConfig.h"
#include "search_ui/KSThemeConfig.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/Utils/ColorExtensions.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr double kThemePlainFontSize = 17;
constexpr double kThemeFontNameSize = 12;
constexpr double kThemeTitleSize = 17;
constexpr double kDarkTitleSize = 18;
constexpr double kDarkSubTitleSize = 17;
constexpr double kDarkBoldTitleSize = 16;
// Shared by the base theme's kit colour and by the custom theme's kit colour and navigation bar,
// so a change here reaches all three.
constexpr std::uint32_t kKitAccent = 0x5DA5F8;

// For values that must exist even when the host has set no config; fontName asks for the plain
// config instead, because it has its own fallback.
std::shared_ptr<SearchKitConfig> configOrDefault() {
  return KeloSearchKit::sharedInstance()->searchKitConfigOrDefault();
}

// The member pointer says which colour pair of the theme config to resolve, so background, title
// and subtitle share this one lookup.
ui::Color hostThemeColor(KSDynamicColor KSThemeConfig::*pair) {
  return KSDynamicResolved(configOrDefault()->getSearchKitThemeConfig(), pair);
}

std::shared_ptr<KSNavigationbarConfig> hostBar() { return configOrDefault()->getSearchKitNavigationBarConfig(); }

}  // namespace

ui::Color Theme::backgroundColor() const { return colorFromRGB(0xFFFFFF); }
ui::Color Theme::tintColor() const { return colorFromRGB(0x007AFF); }
ui::Color Theme::searchKitThemeColor() const { return colorFromRGB(kKitAccent); }
ui::Font Theme::navigationTitleFont() const { return ui::Font::boldSystemFont(kThemeTitleSize); }
ui::Font Theme::titleFont() const { return ui::Font::boldSystemFont(kThemeTitleSize); }
ui::Font Theme::subTitleFont() const { return ui::Font::systemFont(kThemeTitleSize); }
ui::Color Theme::navigationBarButtonColor() const { return hostBar()->navigationBarButtonTintColor(); }

ui::Font Theme::font() const {
  // fontName comes from the concrete theme; a name that matches no installed font falls back to
  // the system font at the same 17 points.
  return ui::Font::named(fontName(), kThemePlainFontSize).value_or(ui::Font::systemFont(kThemePlainFontSize));
}

// Adds bold to the traits the font already has, so an italic font asks for bold italic. If no such
// face exists, the font comes back unchanged.
ui::Font Theme::withBoldTrait(const ui::Font& font) {
  const auto descriptor = font.fontDescriptor();
  auto traits = descriptor.symbolicTraits();
  traits.bold = true;
  if (const auto bold = descriptor.withSymbolicTraits(traits)) return ui::Font::withDescriptor(*bold, 0);
  return font;
}

// Uses the colours of this theme object, whereas the ThemeService function of the same name uses
// whichever theme is current. The pointers in the list must not be null.
void Theme::applyBackgroundColor(const std::vector<std::shared_ptr<ui::View>>& views) const {
  for (const auto& view : views) view->setBackgroundColor(backgroundColor());
}

void Theme::applyHeadlineStyle(const std::vector<std::shared_ptr<ui::Label>>& labels) const {
  for (const auto& label : labels) {
    label->setFont(titleFont());
    label->setTextColor(titleColor());
  }
}

void Theme::applyBodyTextStyle(const std::vector<std::shared_ptr<ui::Label>>& labels) const {
  for (const auto& label : labels) {
    label->setFont(subTitleFont());
    label->setTextColor(subTitleColor());
  }
}

ui::Color ThemeService::NormalTheme::viewBackGroundColor() const {
  return hostThemeColor(&KSThemeConfig::viewBackgroundColor);
}

bool ThemeService::NormalTheme::isLightStatusbarStyle() const { return hostBar()->isLightStatusbarStyle(); }

std::optional<ui::Color> ThemeService::NormalTheme::navigationBarTintColor() const {
  return KSDynamicResolved(hostBar()->navigationBarTintColor());
}

bool ThemeService::NormalTheme::navigationBarTranslucent() const { return hostBar()->navigationBarTranslucent(); }

// Read from the kit config itself, not from the theme config that holds the background and text
// colours.
ui::Color ThemeService::NormalTheme::searchKitThemeColor() const {
  return configOrDefault()->getSearchKitThemeColor();
}

ui::Font ThemeService::NormalTheme::navigationTitleFont() const { return hostBar()->navigationTitleFont(); }

ui::Color ThemeService::NormalTheme::navigationTitleColor() const { return hostBar()->navigationTitleColor(); }

std::string ThemeService::NormalTheme::fontName() const {
  // Config, font config and regular name must all be present; if one is missing, the system font's
  // name is returned, so font always has a name to look up.
  if (const auto config = KeloSearchKit::sharedInstance()->searchKitConfig()) {
    if (const auto& fonts = config->getFontConfig(); fonts && fonts->regularFontName)
      return *fonts->regularFontName;
  }
  return ui::Font::systemFont(kThemePlainFontSize).fontName();
}

ui::Color ThemeService::NormalTheme::titleColor() const { return hostThemeColor(&KSThemeConfig::titleTextColor); }

ui::Color ThemeService::NormalTheme::subTitleColor() const {
  return hostThemeColor(&KSThemeConfig::subtitleTextColor);
}

ThemeService::FixedTheme::FixedTheme(ui::Color searchKitThemeColor)
    : fontName_(ui::Font::systemFont(kThemeFontNameSize).fontName()),
      searchKitThemeColor_(std::move(searchKitThemeColor)) {}

// Fonts and colours are built once here and stored, unlike NormalTheme, which looks them up at
// each call.
ThemeService::DarkTheme::DarkTheme()
    : FixedTheme(ui::Color::black()),
      navigationTitleFont_(ui::Font::boldSystemFont(kDarkTitleSize)),
      titleFont_(ui::Font::boldSystemFont(kDarkTitleSize)),
      subTitleFont_(ui::Font::systemFont(kDarkSubTitleSize)),
      backgroundColor_(colorFromRGB(0x303030)),
      tintColor_(colorFromRGB(0xFFCF00)),
      navigationBarTintColor_(colorFromRGB(0x404040)),
      navigationTitleColor_(ui::Color::white()) {}

ui::Font ThemeService::DarkTheme::boldTitleFont() const {
  // The system font is already bold; if the trait cannot be applied, withBoldTrait returns that
  // bold font as it is.
  return withBoldTrait(ui::Font::boldSystemFont(kDarkBoldTitleSize));
}

ThemeService::CustomTheme::CustomTheme() : FixedTheme(colorFromRGB(kKitAccent)) {}

ui::Color ThemeService::CustomTheme::tintColor() const { return colorFromRGB(0x579F2B); }
std::optional<ui::Color> ThemeService::CustomTheme::navigationBarTintColor() const { return colorFromRGB(kKitAccent); }
ui::Color ThemeService::CustomTheme::navigationTitleColor() const { return colorFromRGB(0x8E5AF7); }
ui::Color ThemeService::CustomTheme::titleColor() const { return colorFromRGB(0xCE0755); }
ui::Color ThemeService::CustomTheme::subTitleColor() const { return colorFromRGB(0x79D6F9); }

// Starting with a theme, together with setTheme's refusal of null, means theme never returns null
// and callers need no check.
ThemeService::ThemeService() : theme_(std::make_shared<NormalTheme>()) {}

ThemeService& ThemeService::sharedInstance() {
  // A local static is created at the first call, and the language guarantees that this happens
  // once even with several threads.
  static ThemeService service;
  return service;
}

std::shared_ptr<const Theme> ThemeService::theme() const {
  std::lock_guard lock(mutex_);
  // Returns a copy of the pointer, so the caller's theme stays alive if another thread replaces it
  // right after the lock is released.
  return theme_;
}

void ThemeService::setTheme(std::shared_ptr<const Theme> theme) {
  // Null is dropped and the current theme stays.
  if (!theme) return;
  std::lock_guard lock(mutex_);
  theme_ = std::move(theme);
}

void ThemeService::applyBackgroundColor(const std::vector<std::shared_ptr<ui::View>>& views) const {
  // The theme is fetched anew for each view, and the lock is released again before the view is
  // changed.
  for (const auto& view : views) view->setBackgroundColor(theme()->backgroundColor());
}

void ThemeService::applyHeadlineStyle(const std::vector<std::shared_ptr<ui::Label>>& labels) const {
  for (const auto& label : labels) {
    label->setFont(theme()->titleFont());
    label->setTextColor(theme()->titleColor());
  }
}

void ThemeService::applyBodyTextStyle(const std::vector<std::shared_ptr<ui::Label>>& labels) const {
  for (const auto& label : labels) {
    label->setFont(theme()->subTitleFont());
    label->setTextColor(theme()->subTitleColor());
  }
}

}  // namespace searchkit
