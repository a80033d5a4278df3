#include "search_ui/ThemeService.h"

#include "search_ui/KSFontConfig.h"
#include "search_ui/KSNavigationbarConfig.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/Utils/ColorExtensions.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr double kPlainFontSize = 17;

std::shared_ptr<SearchKitConfig> configOrDefault() { return KeloSearchKit::sharedInstance()->searchKitConfigOrDefault(); }

}  // namespace

ui::Color ThemeService::NormalTheme::searchKitThemeColor() const {
  return configOrDefault()->getSearchKitThemeColor();
}

std::optional<ui::Color> ThemeService::NormalTheme::navigationBarTintColor() const {
  return KSDynamicResolved(configOrDefault()->getSearchKitNavigationBarConfig()->navigationBarTintColor());
}

std::string ThemeService::NormalTheme::fontName() const {
  if (const auto config = KeloSearchKit::sharedInstance()->searchKitConfig()) {
    if (const auto& fonts = config->getFontConfig(); fonts && fonts->regularFontName) return *fonts->regularFontName;
  }
  return ui::Font::systemFont(kPlainFontSize).fontName();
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
