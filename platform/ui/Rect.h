/*
 * Holds a rectangle as an origin and a size and derives its edges and middles on each call, so
 * they cannot fall out of step. Sizes are not checked: a negative width puts maxX left of minX.
 */
#pragma once

#include "platform/ui/EdgeInsets.h"
#include "platform/ui/Point.h"
#include "platform/ui/Size.h"

namespace platform::ui {

struct Rect {
  Point origin;
  Size size;

  Rect() = default;
  Rect(Point origin, Size size) : origin(origin), size(size) {}
  Rect(double x, double y, double width, double height) : origin{x, y}, size{width, height} {}

  double minX() const { return origin.x; }
  double minY() const { return origin.y; }
  double maxX() const { return origin.x + size.width; }
  double maxY() const { return origin.y + size.height; }
  double midX() const { return origin.x + size.width / 2; }
  double midY() const { return origin.y + size.height / 2; }
  double width() const { return size.width; }
  double height() const { return size.height; }

  bool isEmpty() const { return size.width <= 0 || size.height <= 0; }
  // Half-open on the far edges, so that rows laid end to end never share a point.
  bool contains(Point point) const;
  // Rectangles that only share an edge, such as x 0 to 10 and 10 to 20, do not intersect.
  bool intersects(const Rect& other) const;
  Rect insetBy(const EdgeInsets& insets) const;

  bool operator==(const Rect&) const = default;
};

}  // namespace platform::ui
