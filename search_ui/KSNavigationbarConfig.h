#pragma once

#include <optional>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "search_ui/KSDynamicColor.h"

namespace searchkit {

// The navigation-bar and status-bar style of the framework's screens; an absent value means the
// framework's default.
class KSNavigationbarConfig {
 public:
  std::optional<bool> backButtonAvailability;
  std::optional<bool> isLightStatusbarStyle;
  std::optional<bool> navigationBarTranslucent;
  std::optional<platform::ui::Color> navigationBarButtonTintColor;
  std::optional<platform::ui::Color> navigationTitleColor;
  std::optional<KSDynamicColor> navigationBarTintColor;
  std::optional<platform::ui::Font> navigationTitleFont;
};

}  // namespace searchkit
