#pragma once

#include <compare>

namespace platform::ui {

// A row (or item) in a section. Indices are signed so that a bad one (-1) can be asked about and
// answered with "none".
struct IndexPath {
  int section = 0;
  int row = 0;

  static IndexPath forItem(int item, int section) { return {section, item}; }
  int item() const { return row; }

  auto operator<=>(const IndexPath&) const = default;
};

}  // namespace platform::ui
