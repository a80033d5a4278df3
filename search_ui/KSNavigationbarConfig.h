#pragma once

#include <optional>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "search_ui/KSDynamicColor.h"

namespace searchkit {

// The navigation-bar and status-bar style of the framework's screens. Each field takes its default
// at its first read unless the host set it before; the title font's default therefore depends on
// the font configuration present at that read. Main queue only.
class KSNavigationbarConfig {
 public:
  virtual ~KSNavigationbarConfig() = default;

  bool backButtonAvailability();
  void setBackButtonAvailability(bool value) { backButtonAvailability_ = value; }
  bool isLightStatusbarStyle();
  void setIsLightStatusbarStyle(bool value) { isLightStatusbarStyle_ = value; }
  platform::ui::Color navigationBarButtonTintColor();
  void setNavigationBarButtonTintColor(platform::ui::Color value) { navigationBarButtonTintColor_ = std::move(value); }
  // Hosts may override it to pick the bar colour at each read.
  virtual KSDynamicColor navigationBarTintColor();
  void setNavigationBarTintColor(KSDynamicColor value) { navigationBarTintColor_ = std::move(value); }
  bool navigationBarTranslucent();
  void setNavigationBarTranslucent(bool value) { navigationBarTranslucent_ = value; }
  platform::ui::Font navigationTitleFont();
  void setNavigationTitleFont(platform::ui::Font value) { navigationTitleFont_ = std::move(value); }
  platform::ui::Color navigationTitleColor();
  void setNavigationTitleColor(platform::ui::Color value) { navigationTitleColor_ = std::move(value); }

 private:
  std::optional<bool> isLightStatusbarStyle_;
  std::optional<KSDynamicColor> navigationBarTintColor_;
  std::optional<bool> navigationBarTranslucent_;
  std::optional<platform::ui::Color> navigationBarButtonTintColor_;
  std::optional<platform::ui::Font> navigationTitleFont_;
  std::optional<platform::ui::Color> navigationTitleColor_;
  std::optional<bool> backButtonAvailability_;
};

}  // namespace searchkit
