/*
 * An x, y pair, zero by default, compared exactly without tolerance.
 */
#pragma once

namespace platform::ui {

struct Point {
  double x = 0;
  double y = 0;

  bool operator==(const Point&) const = default;
};

}  // namespace platform::ui
