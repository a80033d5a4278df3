#pragma once

#include "KAnalytics/Theme/KATheme.h"

namespace kanalytics {

// The navigation bars as the host set every bar of the app: each entry reads the platform's
// appearance at the time of the call.
class KADefaultTheme : public KATheme {
 public:
  KAThemeAnswer<platform::ui::Color> tintColor() const override;
  KAThemeAnswer<platform::ui::Color> barTintColor() const override;
  std::optional<bool> translucent() const override;
  KAThemeAnswer<platform::ui::TextAttributes> titleTextAttributes() const override;
  KAThemeAnswer<platform::ui::TextAttributes> barButtontitleTextAttributes() const override;
};

}  // namespace kanalytics
