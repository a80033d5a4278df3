#pragma once

#include "app/CircularProgressBar.h"

namespace keyvant {

// The countdown ring of a code row: pale blue and wider than the own-code sheet's.
class PVTPACircularProgressBar : public CircularProgressBar {
 public:
  static constexpr double kLineWidth = 9;

  explicit PVTPACircularProgressBar(platform::ui::Rect frame);
};

}  // namespace keyvant
