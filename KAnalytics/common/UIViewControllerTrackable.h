#pragma once

#include <memory>
#include <optional>
#include <string>

namespace platform::ui {
class ViewController;
}

namespace kanalytics {

// Automatic screen tracking: every screen's did-appear and will-disappear reach the screen
// tracker, which records only the screen on top, by its class name.
class UIViewControllerTrackable {
 public:
  // Once per process, before the host shows its first screen.
  static void load();
  static void swizzleMethods();
  // The class name of the screen on top; none while the app is in the background.
  static std::optional<std::string> findViewControllerName();
  static void KAnalytics_viewDidAppear(const platform::ui::ViewController& screen);
  static void KAnalytics_viewWillDisappear(const platform::ui::ViewController& screen);
};

}  // namespace kanalytics
