/*
 * Edge tests and insetting for rectangles.
 */
#include "platform/ui/Rect.h"

namespace platform::ui {

bool Rect::contains(Point point) const {
  return point.x >= minX() && point.x < maxX() && point.y >= minY() && point.y < maxY();
}

bool Rect::intersects(const Rect& other) const {
  // Without this, an empty rectangle lying inside another would pass the comparisons below.
  if (isEmpty() || other.isEmpty()) return false;
  return minX() < other.maxX() && other.minX() < maxX() && minY() < other.maxY() && other.minY() < maxY();
}

// Nothing is clamped: width 10 with insets of 6 left and right gives -2, which isEmpty reports as
// empty.
Rect Rect::insetBy(const EdgeInsets& insets) const {
  return {origin.x + insets.left, origin.y + insets.top, size.width - insets.left - insets.right,
          size.height - insets.top - insets.bottom};
}

}  // namespace platform::ui
