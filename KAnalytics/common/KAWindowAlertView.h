#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/Color.h"

namespace kanalytics {

// The strip at the bottom of the screen that names a development or testing build for a few
// seconds.
class KAWindowAlertView {
 public:
  static constexpr const char* kDevelopmentMode = "Development Mode";
  static constexpr const char* kTestingMode = "Testing Mode";

  // 0 development, 2 testing; any other mode shows nothing.
  static void showAlert(std::int64_t mode);
  // After 2 s the strip slides in over 0.5 s on the key window's root screen; 3 s after that it
  // slides out over 0.5 s and goes.
  static void showTestAlert(const std::string& text, const platform::ui::Color& color);
};

}  // namespace kanalytics
