#include "platform/ui/BezierPath.h"

namespace platform::ui {

BezierPath BezierPath::withRect(Rect rect) {
  BezierPath path;
  path.rect = rect;
  return path;
}

BezierPath BezierPath::withRoundedRect(Rect rect, double cornerRadius, unsigned corners) {
  BezierPath path;
  path.kind = Kind::roundedRect;
  path.rect = rect;
  path.cornerRadius = cornerRadius;
  path.roundedCorners = corners;
  return path;
}

BezierPath BezierPath::withArc(Point center, double radius, double startAngle, double endAngle,
                               bool clockwise) {
  BezierPath path;
  path.kind = Kind::arc;
  path.center = center;
  path.radius = radius;
  path.startAngle = startAngle;
  path.endAngle = endAngle;
  path.clockwise = clockwise;
  path.rect = {center.x - radius, center.y - radius, 2 * radius, 2 * radius};
  return path;
}

}  // namespace platform::ui
