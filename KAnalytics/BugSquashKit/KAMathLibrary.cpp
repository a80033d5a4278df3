/*
 * Stateless geometry helpers for distances, angles and points on a circle.
 */
#include "KAnalytics/BugSquashKit/KAMathLibrary.h"

#include <cmath>

namespace kanalytics {

float KAMathLibrary::getDistanceBetween(Point p, Point q) {
  const auto dx = static_cast<float>(q.x - p.x);
  const auto dy = static_cast<float>(q.y - p.y);
  return std::sqrt(dx * dx + dy * dy);
}

double KAMathLibrary::getAngleInRadiansOf(Point p, Point withRespectTo) {
  // The cast drops the fraction towards zero, so 3.9 becomes 3 and -3.9 becomes -3; withRespectTo
  // keeps its fraction.
  const auto tx = static_cast<long long>(p.x);
  const auto ty = static_cast<long long>(p.y);
  const auto dx = static_cast<float>(withRespectTo.x - static_cast<double>(tx));
  const auto dy = static_cast<float>(withRespectTo.y - static_cast<double>(ty));
  // From (0,0) to (10,0) this is atan2(-10, 0), which is -π/2.
  return std::atan2(static_cast<double>(-dx), static_cast<double>(dy));
}

double KAMathLibrary::getAngleInDegreesOf(Point p, Point withRespectTo) {
  return getAngleInRadiansOf(p, withRespectTo) * 180 / 3.141592653589793;
}

double KAMathLibrary::convertDegreeToRadian(double degrees) { return degrees * 0.017453292519943295; }

KAMathLibrary::Point KAMathLibrary::getPointWithAngle(float angle, float radius, Point point) {
  // Angle 0 points along +x here, whereas getAngleInRadiansOf has its 0 along +y, so the two are
  // not inverses.
  return {point.x + std::cos(angle) * radius, point.y + std::sin(angle) * radius};
}

}  // namespace kanalytics
