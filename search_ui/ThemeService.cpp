#include "search_ui/ThemeService.h"

#include <cstdint>

#include "search_ui/KSFontConfig.h"
#include "search_ui/KSNavigationbarConfig.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/Utils/ColorExtensions.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr double kPlainFontSize = 17;
constexpr double kThemeFontNameSize = 12;
constexpr double kDarkTitleSize = 18;
constexpr double kDarkSubTitleSize = 17;
constexpr std::uint32_t kKitAccent = 0x5DA5F8;

std::shared_ptr<SearchKitConfig> configOrDefault() {
  return KeloSearchKit::sharedInstance()->searchKitConfigOrDefault();
}

}  // namespace

ui::Color ThemeService::NormalTheme::searchKitThemeColor() const {
  return configOrDefault()->getSearchKitThemeColor();
}

std::optional<ui::Color> ThemeService::NormalTheme::navigationBarTintColor() const {
  return KSDynamicResolved(configOrDefault()->getSearchKitNavigationBarConfig()->navigationBarTintColor());
}

std::string ThemeService::NormalTheme::fontName() const {
  if (const auto config = KeloSearchKit::sharedInstance()->searchKitConfig()) {
    if (const auto& fonts = config->getFontConfig(); fonts && fonts->regularFontName)
      return *fonts->regularFontName;
  }
  return ui::Font::systemFont(kPlainFontSize).fontName();
}

ThemeService::DarkTheme::DarkTheme()
    : fontName_(ui::Font::systemFont(kThemeFontNameSize).fontName()),
      navigationTitleFont_(ui::Font::boldSystemFont(kDarkTitleSize)),
      titleFont_(ui::Font::boldSystemFont(kDarkTitleSize)),
      searchKitThemeColor_(ui::Color::black()),
      subTitleFont_(ui::Font::systemFont(kDarkSubTitleSize)),
      backgroundColor_(colorFromRGB(0x303030)),
      tintColor_(colorFromRGB(0xFFCF00)),
      navigationBarTintColor_(colorFromRGB(0x404040)),
      navigationTitleColor_(ui::Color::white()) {}

ThemeService::CustomTheme::CustomTheme()
    : fontName_(ui::Font::systemFont(kThemeFontNameSize).fontName()),
      searchKitThemeColor_(colorFromRGB(kKitAccent)) {}

std::optional<ui::Color> ThemeService::CustomTheme::navigationBarTintColor() const {
  return colorFromRGB(kKitAccent);
}

ThemeService::ThemeService() : theme_(std::make_shared<NormalTheme>()) {}

ThemeService& ThemeService::sharedInstance() {
  static ThemeService service;
  return service;
}

std::shared_ptr<const Theme> ThemeService::theme() const {
  std::lock_guard lock(mutex_);
  return theme_;
}

void ThemeService::setTheme(std::shared_ptr<const Theme> theme) {
  if (!theme) return;
  std::lock_guard lock(mutex_);
  theme_ = std::move(theme);
}

}  // namespace searchkit
