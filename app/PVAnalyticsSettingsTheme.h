#pragma once

#include "KAnalytics/Theme/KASettingsTheme.h"

namespace keyvant {

// The app's look for the analytics SDK's privacy settings screen.
class PVAnalyticsSettingsTheme : public kanalytics::KASettingsTheme {
 public:
  kanalytics::KAThemeAnswer<platform::ui::Color> viewBGColor() const override;
  kanalytics::KAThemeAnswer<platform::ui::Color> footerTextColor() const override;
  kanalytics::KAThemeAnswer<platform::ui::Color> switchOnTintColor() const override;
};

}  // namespace keyvant
