#pragma once

#include "KAnalytics/Theme/KAUserConsentTheme.h"

namespace keyvant {

// The app's look for the analytics SDK's consent dialog.
class PVAnalyticsUserConsentScreenTheme : public kanalytics::KAUserConsentTheme {
 public:
  std::optional<platform::ui::Color> viewBGColor() const override;
  std::optional<platform::ui::Color> primaryColor() const override;
  std::optional<platform::ui::Color> secondaryColor() const override;
  std::optional<platform::ui::TextAttributes> titleTextAttributes() const override;
  std::optional<platform::ui::TextAttributes> descriptionTextAttributes() const override;
};

}  // namespace keyvant
