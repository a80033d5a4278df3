#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {

class LayoutConstraint;
class View;

// The layout language that draws a row or column of views as text: "H:|-[v0(44)]-8-[v1]|".
// An optional "H:" or "V:" picks the axis (horizontal by default); "|" is the superview of the
// first view named; "-" between two items is the standard space (8 points between views, 20 to
// the superview), "-N-" a space of N points, and nothing at all no space; a view's or a space's
// parenthesised predicate is "N", "==N", ">=N" or "<=N", optionally followed by "@priority".
class VisualFormat {
 public:
  static constexpr double kStandardSpacing = 8;
  static constexpr double kStandardSuperviewSpacing = 20;

  // The constraints the format says, not yet active; none, with a console line, when the format
  // cannot be read or names a view `views` does not hold.
  static std::vector<std::shared_ptr<LayoutConstraint>> constraints(
      const std::string& format, const std::map<std::string, std::shared_ptr<View>>& views);
};

}  // namespace platform::ui
