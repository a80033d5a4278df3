#pragma once

#include "KAnalytics/Theme/KATheme.h"

namespace keyvant {

// The app's look for the navigation bars of the analytics SDK's screens.
class PVAnalyticsTheme : public kanalytics::KATheme {
 public:
  kanalytics::KAThemeAnswer<platform::ui::Color> tintColor() const override;
  kanalytics::KAThemeAnswer<platform::ui::Color> barTintColor() const override;
  std::optional<bool> translucent() const override { return false; }
};

}  // namespace keyvant
