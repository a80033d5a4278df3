#pragma once

#include <memory>
#include <string>

namespace platform::ui {
class Application;
class ViewController;
class Window;
}  // namespace platform::ui

namespace kanalytics {

// The bug-report kit's view of the running application: its key window (only while the app's
// scene is active, from system 13 on), the screen on top, and opening addresses. Main thread only.
class KBugSquashKitUIApplication {
 public:
  static KBugSquashKitUIApplication& getInstance();

  // Absent inside an extension, where there is no shared application.
  static platform::ui::Application* sharedApplication();
  static std::shared_ptr<platform::ui::Window> keyWindow();
  // The key window's root screen followed to its last presented screen; none in the background.
  static std::shared_ptr<platform::ui::ViewController> topPresentedViewController();
  static bool canPresentFromViewController(const std::shared_ptr<platform::ui::ViewController>& controller);
  // Opens the address when the application can open it.
  void ka_openURL(const std::string& url);
};

}  // namespace kanalytics
