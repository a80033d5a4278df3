/*
 * Declares the colours and text styles the app overrides in the SDK's consent dialog, all computed
 * on request.
 */
#pragma once

#include "KAnalytics/Theme/KAUserConsentTheme.h"

namespace keyvant {

// The app's look for the analytics SDK's consent dialog.
class PVAnalyticsUserConsentScreenTheme : public kanalytics::KAUserConsentTheme {
 public:
  kanalytics::KAThemeAnswer<platform::ui::Color> viewBGColor() const override;
  kanalytics::KAThemeAnswer<platform::ui::Color> primaryColor() const override;
  // The one colour here that depends on the system version rather than on an app asset.
  kanalytics::KAThemeAnswer<platform::ui::Color> secondaryColor() const override;
  kanalytics::KAThemeAnswer<platform::ui::TextAttributes> titleTextAttributes() const override;
  kanalytics::KAThemeAnswer<platform::ui::TextAttributes> descriptionTextAttributes() const override;
};

}  // namespace keyvant
