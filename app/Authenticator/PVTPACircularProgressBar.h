#pragma once

#include <memory>
#include <optional>

#include "app/CircularProgressBar.h"
#include "platform/ui/BezierPath.h"
#include "platform/ui/Layer.h"

namespace keyvant {

// The countdown ring of a code row: pale blue and wider than the own-code sheet's.
class PVTPACircularProgressBar : public CircularProgressBar {
 public:
  static constexpr double kLineWidth = 9;

  explicit PVTPACircularProgressBar(platform::ui::Rect frame);

  // A second ring the row's design kept room for; made with the view and not drawn.
  const std::shared_ptr<platform::ui::ShapeLayer> secondShapeLayer = std::make_shared<platform::ui::ShapeLayer>();
  std::optional<platform::ui::BezierPath> circularPath;
};

}  // namespace keyvant
