#pragma once

#include <string>

namespace platform::ui {

class Window;

// The visible hierarchy of a window as indented text, for the device shell and for tests that
// compare whole screens. Screens show by their display names (one presented over another marked
// so), and within them labels, buttons, fields (secure ones masked), switches (by their
// accessibility identifiers), images, spinners, bars, table rows and collection items with their
// cells' contents; a control that takes no touches shows as disabled; an alert shows its title, message, fields and actions; views
// added over the window show under "Overlay". Hidden and transparent views are left out, and
// views that only hold others add no line of their own.
class ScreenRenderer {
 public:
  static std::string render(Window& window);
  // Empty when there is no key window.
  static std::string renderKeyWindow();
};

}  // namespace platform::ui
