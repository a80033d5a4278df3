#pragma once

#include <memory>

#include "platform/ui/Color.h"
#include "platform/ui/View.h"

namespace platform::ui {
class GradientLayer;
}

namespace keyvant {

// A view whose background is a top-to-bottom gradient from `startColor` to `endColor`, in a
// gradient layer below everything else in the view's layer.
class GradientView : public platform::ui::View {
 public:
  GradientView();
  explicit GradientView(platform::ui::Rect frame);

  const platform::ui::Color& startColor() const { return startColor_; }
  virtual void setStartColor(platform::ui::Color color);
  const platform::ui::Color& endColor() const { return endColor_; }
  virtual void setEndColor(platform::ui::Color color);

  const std::shared_ptr<platform::ui::GradientLayer>& gradientLayer() const { return gradientLayer_; }

  void layoutSubviews() override;

 private:
  void applyColors();

  platform::ui::Color startColor_ = platform::ui::Color::white();
  platform::ui::Color endColor_ = platform::ui::Color::white();
  std::shared_ptr<platform::ui::GradientLayer> gradientLayer_;
};

}  // namespace keyvant
