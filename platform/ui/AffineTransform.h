#pragma once

namespace platform::ui {

// A 2-D affine transform kept as data (no rendering happens here).
struct AffineTransform {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static AffineTransform identity() { return {}; }
  static AffineTransform translation(double tx, double ty);
  static AffineTransform scale(double sx, double sy);
  static AffineTransform rotation(double radians);

  bool isIdentity() const { return *this == AffineTransform{}; }

  bool operator==(const AffineTransform&) const = default;
};

}  // namespace platform::ui
