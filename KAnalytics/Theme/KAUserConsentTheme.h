#pragma once

#include <optional>
#include <string>

#include "KAnalytics/Theme/KACustomAlertTheme.h"

namespace kanalytics {

// The host's look for the SDK's consent dialog; every member optional, as in KATheme.
class KAUserConsentTheme : public KACustomAlertTheme {
 public:
  virtual std::optional<std::string> logoImageName() const { return std::nullopt; }
  virtual std::optional<platform::ui::TextAttributes> privacyTextAttributes() const { return std::nullopt; }
};

}  // namespace kanalytics
