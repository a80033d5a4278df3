#include "app/Authenticator/PVTPACircularProgressBar.h"

#include <numbers>

#include "app/UIColorExtension.h"
#include "platform/ui/BezierPath.h"
#include "platform/ui/Color.h"
#include "platform/ui/Layer.h"

namespace keyvant {

PVTPACircularProgressBar::PVTPACircularProgressBar(platform::ui::Rect frame)
    : platform::ui::View(frame), shapeLayer_(std::make_shared<platform::ui::ShapeLayer>()) {
  makeCircle();
}

void PVTPACircularProgressBar::makeCircle() {
  const double radius = bounds().size.width * 0.5 - kInset;
  shapeLayer_->path = platform::ui::BezierPath::withArc({0, 0}, radius, 0, 2 * std::numbers::pi, false);
  shapeLayer_->strokeColor = UIColorExtension::fromHexString("D3DBF0");
  shapeLayer_->lineWidth = kLineWidth;
  shapeLayer_->fillColor = platform::ui::Color::clear();
  shapeLayer_->strokeEnd = 0;
  shapeLayer_->setPosition({bounds().midX(), bounds().midY()});
  shapeLayer_->transform = platform::ui::AffineTransform::rotation(-std::numbers::pi / 2);
  layer().addSublayer(shapeLayer_);
}

}  // namespace keyvant
