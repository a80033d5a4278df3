/*
 * Describes shapes and answers bounds and hit tests on them. The factories record a shape's
 * parameters, with `rect` set to its box; the building methods append steps to `elements` instead
 * and first discard any recorded shape. Bounds are read straight from the box or the step points,
 * while the hit test first flattens the path into polygons.
 */
#include "platform/ui/BezierPath.h"

#include <algorithm>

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
  // The box is that of the full circle, whatever the angles: centre (10, 10) and radius 4 give
  // origin (6, 6) and size 8 by 8.
  path.rect = {center.x - radius, center.y - radius, 2 * radius, 2 * radius};
  return path;
}

namespace {

// Steps per quadratic curve when it is followed in lines.
constexpr int kCurveSteps = 16;

// Weights the three points by u², 2ut and t², which add up to 1. At t = 0.5, with x values 0, 8
// and 0, the result is 4: the curve is pulled towards the control point without reaching it.
Point quadPoint(Point from, Point control, Point to, double t) {
  const double u = 1 - t;
  return {u * u * from.x + 2 * u * t * control.x + t * t * to.x, u * u * from.y + 2 * u * t * control.y + t * t * to.y};
}

// The path's figures as closed polygons.
std::vector<std::vector<Point>> polygons(const BezierPath& path) {
  std::vector<std::vector<Point>> figures;
  if (path.kind != BezierPath::Kind::elements) {
    const Rect r = path.rect;
    figures.push_back({{r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.maxX(), r.maxY()}, {r.minX(), r.maxY()}});
    return figures;
  }
  // The pen position, from which the next curve starts, or a figure begun without a moveTo.
  Point current;
  for (const auto& element : path.elements) {
    switch (element.type) {
      case PathElement::Type::moveTo:
        figures.push_back({element.point});
        break;
      case PathElement::Type::lineTo:
        if (figures.empty()) figures.push_back({current});
        figures.back().push_back(element.point);
        break;
      case PathElement::Type::quadCurveTo:
        if (figures.empty()) figures.push_back({current});
        // Step 0 is left out because the start point is already in the figure; step 16 gives t =
        // 1, the exact end point.
        for (int step = 1; step <= kCurveSteps; ++step) {
          figures.back().push_back(quadPoint(current, element.control, element.point, double(step) / kCurveSteps));
        }
        break;
      case PathElement::Type::close:
        // No vertex is added, as the hit test joins last to first anyway. The pen returns to the
        // figure's start, and `continue` keeps the close step's unused point from overwriting it.
        if (!figures.empty()) current = figures.back().front();
        continue;
    }
    current = element.point;
  }
  return figures;
}

void becomeFreeForm(BezierPath& path) {
  // A path that is already free-form keeps its steps; without this return each new step would
  // erase the ones before it.
  if (path.kind == BezierPath::Kind::elements) return;
  path = BezierPath{};
  path.kind = BezierPath::Kind::elements;
}

}  // namespace

void BezierPath::moveTo(Point point) {
  becomeFreeForm(*this);
  elements.push_back({PathElement::Type::moveTo, point, {}});
}

void BezierPath::addLineTo(Point point) {
  becomeFreeForm(*this);
  elements.push_back({PathElement::Type::lineTo, point, {}});
}

void BezierPath::addQuadCurveTo(Point point, Point control) {
  becomeFreeForm(*this);
  elements.push_back({PathElement::Type::quadCurveTo, point, control});
}

void BezierPath::closePath() {
  becomeFreeForm(*this);
  elements.push_back({PathElement::Type::close, {}, {}});
}

void BezierPath::appendPath(const BezierPath& other) {
  becomeFreeForm(*this);
  elements.insert(elements.end(), other.elements.begin(), other.elements.end());
}

Rect BezierPath::bounds() const {
  if (kind != Kind::elements) return rect;
  // The first point seeds all four extremes; starting from the zeros would stretch the box to the
  // origin.
  bool any = false;
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  const auto include = [&](Point p) {
    if (!any) {
      minX = maxX = p.x;
      minY = maxY = p.y;
      any = true;
      return;
    }
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  };
  for (const auto& element : elements) {
    if (element.type == PathElement::Type::close) continue;
    include(element.point);
    // A curve stays within the triangle of its three points, so the box always holds it but may be
    // larger: (0, 0) to (10, 0) with control (5, 10) gives height 10, though the curve only
    // reaches 5.
    if (element.type == PathElement::Type::quadCurveTo) include(element.control);
  }
  return any ? Rect{minX, minY, maxX - minX, maxY - minY} : Rect{};
}

bool BezierPath::containsPointEvenOdd(Point point) const {
  bool inside = false;
  for (const auto& figure : polygons(*this)) {
    // j trails i and starts at the last vertex, so the closing edge is tested too. Each figure is
    // created with a point in it, so size() - 1 cannot wrap.
    for (std::size_t i = 0, j = figure.size() - 1; i < figure.size(); j = i++) {
      const Point a = figure[i];
      const Point b = figure[j];
      // Counts edges crossed by a ray going right. Exactly one end must lie above the point's y,
      // which also rules out horizontal edges and so a division by zero. For a square from 0 to 10
      // and the point (5, 5), only the edge at x = 10 counts, so the point is inside. The flag
      // carries over between figures, so a figure within another cuts a hole.
      if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x) {
        inside = !inside;
      }
    }
  }
  return inside;
}

}  // namespace platform::ui
