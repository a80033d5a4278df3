#pragma once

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

// A path kept as the description of its shape; nothing is drawn.
struct BezierPath {
  enum class Kind { rect, roundedRect, arc };

  Kind kind = Kind::rect;
  Rect rect;
  double cornerRadius = 0;
  unsigned roundedCorners = kAllCorners;
  Point center;
  double radius = 0;
  double startAngle = 0;
  double endAngle = 0;
  bool clockwise = true;

  static BezierPath withRect(Rect rect);
  static BezierPath withRoundedRect(Rect rect, double cornerRadius, unsigned corners = kAllCorners);
  static BezierPath withArc(Point center, double radius, double startAngle, double endAngle, bool clockwise);

  bool operator==(const BezierPath&) const = default;
};

}  // namespace platform::ui
