#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/Color.h"
#include "platform/ui/View.h"

namespace platform::ui {
class ShapeLayer;
}

namespace keyvant {

// A countdown ring: an arc that starts at the top and whose stroke end is the share of a code's
// window that is left.
class CircularProgressBar : public platform::ui::View {
 public:
  static constexpr double kLineWidth = 5;
  static constexpr double kInset = 5;

  // Green ("PVGreen", the system green without the asset), 5 points wide.
  explicit CircularProgressBar(platform::ui::Rect frame);

  platform::ui::ShapeLayer& shapeLayer() const { return *shapeLayer_; }
  // Fills the ring to `left` of `window` seconds.
  void showSecondsLeft(std::int64_t left, std::int64_t window);

 protected:
  CircularProgressBar(platform::ui::Rect frame, platform::ui::Color strokeColor, double lineWidth);

 private:
  void makeCircle(platform::ui::Color strokeColor, double lineWidth);

  std::shared_ptr<platform::ui::ShapeLayer> shapeLayer_;
};

}  // namespace keyvant
