#pragma once

#include <string>

namespace platform::ui {

class Window;

// The visible hierarchy of a window as indented text, for the device shell and for tests that
// compare whole screens. Screens show by their display names (one presented over another marked
// so), and within them labels, buttons, fields (secure ones masked), switches (by their
// accessibility identifiers), images, spinners, bars, tables ("Table", then each section's
// "Header", its rows "Row S.R" and "Footer", in the order they stand on screen, also where the
// table is the screen's own view) and collection items with their cells' contents. A control that
// shows no text shows its accessibility identifier in brackets; one that takes no touches shows
// as disabled; a pager shows only the page it is turned to; an alert shows its title, message,
// fields and actions; views added over the window show under "Overlay". Hidden and transparent
// views are left out, and views that only hold others add no line of their own.
class ScreenRenderer {
 public:
  static std::string render(Window& window);
  // Empty when there is no key window.
  static std::string renderKeyWindow();
};

}  // namespace platform::ui
