#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace platform::ui {
class Window;
}  // namespace platform::ui

namespace shelltest {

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

// Looks at every shown control of the key window that takes touches, as a person would: it shows
// a title, a picture or an identifier to name it by; a tap on it does something; a finger reaches
// it; and a tab bar shows only titled tabs. Main thread only.
class ControlAudit {
 public:
  static constexpr const char* kUnnamed = "shows no title, picture or identifier";
  static constexpr const char* kInert = "does nothing when tapped";
  static constexpr const char* kCovered = "is covered by another view";
  static constexpr const char* kOutOfTouch = "does not take touches";

  // Every problem of what the key window shows now; none without a key window.
  static std::vector<ControlProblem> ofKeyWindow();
  // The problems that no entry of the kept list explains (controls kept inert on purpose, with
  // why).
  static std::vector<ControlProblem> unexplained(const std::vector<ControlProblem>& problems);
};

}  // namespace shelltest
