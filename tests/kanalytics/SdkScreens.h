#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace platform::ui {
class View;
class ViewController;
class Window;
}  // namespace platform::ui

namespace kanalytics {
class KACustomAlertController;
}

namespace kanalyticstest {

// The host app's screen and the SDK's alert over it, as a test sees them.
class SdkScreens {
 public:
  // A key window showing a plain root screen, for the SDK to present over.
  static std::shared_ptr<platform::ui::Window> showHostWindow();
  // The SDK's alert controller presented over the key window's root, once its presentation has
  // finished; none before.
  static std::shared_ptr<kanalytics::KACustomAlertController> presentedAlert();
  // Taps the consent dialog's choice for `result` (1, 0 or -2) by its title.
  static bool answerConsent(std::int32_t result);
  // A tap on the control (or bar item) the screen shows by that name, or on the view where it
  // stands; a failure says why none takes it.
  static ::testing::AssertionResult tap(const std::string& name);
  static ::testing::AssertionResult tap(const std::shared_ptr<platform::ui::View>& view);
};

}  // namespace kanalyticstest
