#pragma once

#include "KAnalytics/Theme/KAUserConsentTheme.h"

namespace kanalytics {

// The consent dialog's look when the host hands none: background and texts that follow the
// appearance, the layout's own accents and logo.
class KADefaultUserConsentTheme : public KAUserConsentTheme {
 public:
  KAThemeAnswer<platform::ui::Color> viewBGColor() const override;
  KAThemeAnswer<platform::ui::TextAttributes> titleTextAttributes() const override;
  KAThemeAnswer<platform::ui::TextAttributes> descriptionTextAttributes() const override;
  KAThemeAnswer<platform::ui::TextAttributes> buttonTitleTextAttributes() const override {
    return answeredNone<platform::ui::TextAttributes>();
  }
  KAThemeAnswer<platform::ui::TextAttributes> privacyTextAttributes() const override {
    return answeredNone<platform::ui::TextAttributes>();
  }
};

}  // namespace kanalytics
