#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace testsupport {

// A control a person meets on the screen and cannot use, which a test that calls the screen's
// actions never sees.
struct ControlProblem {
  // The screen showing the control, by its class name.
  std::string screen;
  // The control as the shell prints it.
  std::string control;
  std::string problem;

  bool operator==(const ControlProblem&) const = default;
};
std::ostream& operator<<(std::ostream& stream, const ControlProblem& problem);

// Looks at every shown, enabled control of the key window that takes touches (buttons, fields,
// switches, views tapped by their name, bar items and tabs) as a person would: it has a size; a tap
// at its centre, or for a bar item or tab at its place in the bar, reaches it (no view, bar or
// screen laid over it, no parent of no size around it), once scrolled into sight where it waits
// beyond the shown part of a scroll view that can bring it; a tap on it does something; and it
// shows something to know it by (a button its title or a picture that loaded, a field or switch its
// text, the label on its line or just above it that stands nearest it, or the picture that leads
// it; an identifier a person never sees does not count). Main thread only.
class ControlAudit {
 public:
  static constexpr const char* kUnnamed = "shows a person no title, picture or label";
  static constexpr const char* kInert = "does nothing when tapped";
  static constexpr const char* kCovered = "is covered by another view";
  static constexpr const char* kOutOfTouch = "does not take touches";
  static constexpr const char* kOffScreen = "lies outside the screen";
  static constexpr const char* kSizeless = "has no size";
  static constexpr const char* kClipped = "lies in a parent of no size";
  // Covered by a view of a window shown over the app's, named by its identifier.
  static std::string coveredBy(const std::string& identifier) { return "is covered by " + identifier; }

  // Every problem of what the key window shows now; none without a key window.
  static std::vector<ControlProblem> ofKeyWindow();
  // The problems that no entry of the kept list explains (controls kept as they are on purpose,
  // with why).
  static std::vector<ControlProblem> unexplained(const std::vector<ControlProblem>& problems);
  // The unexplained problems of the key window, each added as a test failure that says `where`.
  static void failOnUnexplained(const std::string& where);
};

}  // namespace testsupport
