/*
 * Four edge amounts that start at zero and compare member by member.
 */
#pragma once

namespace platform::ui {

struct EdgeInsets {
  double top = 0;
  double left = 0;
  double bottom = 0;
  double right = 0;

  bool operator==(const EdgeInsets&) const = default;
};

}  // namespace platform::ui
