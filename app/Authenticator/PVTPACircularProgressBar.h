#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace platform::ui {
class ShapeLayer;
}

namespace keyvant {

// The countdown ring of a code row: an arc whose stroke end the row sets to the share of the
// window that is left. It starts at the top.
class PVTPACircularProgressBar : public platform::ui::View {
 public:
  static constexpr double kLineWidth = 9;
  static constexpr double kInset = 5;

  explicit PVTPACircularProgressBar(platform::ui::Rect frame);

  platform::ui::ShapeLayer& shapeLayer() const { return *shapeLayer_; }

 private:
  void makeCircle();

  std::shared_ptr<platform::ui::ShapeLayer> shapeLayer_;
};

}  // namespace keyvant
