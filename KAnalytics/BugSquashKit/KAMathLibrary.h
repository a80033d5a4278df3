#pragma once

#include "platform/ui/Point.h"

namespace kanalytics {

// Plane geometry of the annotation tools, in single precision where the arrows were tuned in it.
class KAMathLibrary {
 public:
  using Point = platform::ui::Point;

  // Each difference is taken to single precision before squaring.
  static float getDistanceBetween(Point p, Point q);
  // 0 when q lies straight below p, -π/2 to its right, π/2 to its left; p is truncated to whole
  // points first.
  static double getAngleInRadiansOf(Point p, Point withRespectTo);
  static double getAngleInDegreesOf(Point p, Point withRespectTo);
  static double convertDegreeToRadian(double degrees);
  static Point getPointWithAngle(float angle, float radius, Point point);
};

}  // namespace kanalytics
