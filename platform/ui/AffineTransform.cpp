/*
 * Builds the basic transforms as six plain numbers, in the field order a, b, c, d, tx, ty.
 */
#include "platform/ui/AffineTransform.h"

#include <cmath>

namespace platform::ui {

AffineTransform AffineTransform::translation(double tx, double ty) { return {1, 0, 0, 1, tx, ty}; }

AffineTransform AffineTransform::scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }

// A quarter turn gives about {0, 1, -1, 0, 0, 0}; rounding means a full turn need not compare
// equal to identity.
AffineTransform AffineTransform::rotation(double radians) {
  const double cosine = std::cos(radians);
  const double sine = std::sin(radians);
  return {cosine, sine, -sine, cosine, 0, 0};
}

}  // namespace platform::ui
