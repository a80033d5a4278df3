/*
 * Caps a card's height to the room left under the clearance, and at zero: content 500 in 300 gives
 * 212.
 */
#include "app/CardFit.h"

#include <algorithm>

namespace keyvant {

double CardFit::height(double content, double available) {
  return std::max(0.0, std::min(content, available - kTopClearance));
}

}  // namespace keyvant
