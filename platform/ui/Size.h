/*
 * Width and height pair, both zero by default, compared exactly.
 */
#pragma once

namespace platform::ui {

struct Size {
  double width = 0;
  double height = 0;

  bool operator==(const Size&) const = default;
};

}  // namespace platform::ui
