#pragma once

#include "search_ui/KSDynamicColor.h"

namespace searchkit {

// The light and dark colours of the framework's screens, starting at the framework's own.
class KSThemeConfig {
 public:
  KSThemeConfig();

  KSDynamicColor viewBackgroundColor;
  KSDynamicColor titleTextColor;
  KSDynamicColor subtitleTextColor;
  KSDynamicColor CardViewbackgroundColor;
  KSDynamicColor buttonTintColor;
  KSDynamicColor iconTintColor;
  KSDynamicColor separatorLineColor;
  KSDynamicColor tabBarSelectedTabTextColor;
  KSDynamicColor tabBarNonSelectedTabTextColor;
  KSDynamicColor tabBarSelectionIndicatorColor;
};

}  // namespace searchkit
