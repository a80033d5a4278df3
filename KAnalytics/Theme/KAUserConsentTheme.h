#pragma once

#include <memory>

#include "KAnalytics/Theme/KACustomAlertTheme.h"
#include "platform/ui/Image.h"

namespace kanalytics {

// The host's look for the SDK's consent dialog and notice.
class KAUserConsentTheme : public KACustomAlertTheme {
 public:
  virtual KAThemeAnswer<platform::ui::TextAttributes> buttonTitleTextAttributes() const { return std::nullopt; }
  virtual KAThemeAnswer<platform::ui::TextAttributes> privacyTextAttributes() const { return std::nullopt; }
  // Answered with an empty pointer for none.
  virtual std::optional<std::shared_ptr<const platform::ui::Image>> logoImage() const { return std::nullopt; }
};

}  // namespace kanalytics
