#pragma once

#include <optional>
#include <vector>

#include "platform/ui/Rect.h"

namespace platform::ui {

// The corners of a rectangle, as bits: masked corners of a layer and rounded corners of a path.
enum CornerMask : unsigned {
  kMinXMinYCorner = 1,
  kMaxXMinYCorner = 2,
  kMinXMaxYCorner = 4,
  kMaxXMaxYCorner = 8,
  kAllCorners = 15,
};

enum class LineCap { butt, round, square };
enum class LineJoin { miter, round, bevel };
enum class FillRule { nonZero, evenOdd };

// One step of a free-form path.
struct PathElement {
  enum class Type { moveTo, lineTo, quadCurveTo, close };

  Type type = Type::moveTo;
  Point point;
  // The control point of a quadratic curve.
  Point control;

  bool operator==(const PathElement&) const = default;
};

// A path kept as the description of its shape; image contexts draw it.
struct BezierPath {
  enum class Kind { rect, roundedRect, arc, elements };

  Kind kind = Kind::rect;
  Rect rect;
  double cornerRadius = 0;
  unsigned roundedCorners = kAllCorners;
  Point center;
  double radius = 0;
  double startAngle = 0;
  double endAngle = 0;
  bool clockwise = true;
  // The steps of a free-form path (kind elements).
  std::vector<PathElement> elements;

  static BezierPath withRect(Rect rect);
  static BezierPath withRoundedRect(Rect rect, double cornerRadius, unsigned corners = kAllCorners);
  static BezierPath withArc(Point center, double radius, double startAngle, double endAngle, bool clockwise);

  // Free-form building; a rectangle, rounded rectangle or arc path becomes free-form, empty.
  void moveTo(Point point);
  void addLineTo(Point point);
  void addQuadCurveTo(Point point, Point control);
  void closePath();
  // Appends the other free-form path's steps.
  void appendPath(const BezierPath& other);
  bool isEmpty() const { return kind == Kind::elements && elements.empty(); }
  // The smallest rectangle holding every point, control points included; the zero rectangle for
  // an empty path.
  Rect bounds() const;
  // Whether the point lies inside under the even-odd rule; curves are followed in short lines, and
  // each figure counts as closed.
  bool containsPointEvenOdd(Point point) const;

  bool operator==(const BezierPath&) const = default;
};

}  // namespace platform::ui
