#pragma once

#include <memory>

#include "platform/ui/Color.h"
#include "platform/ui/View.h"

namespace platform::ui {
class ShapeLayer;
}

namespace keyvant {

// A view that paints its background as a rectangle with only some corners rounded, the radius a
// fraction of its width. The flags are set by name from interface files; a change shows at the
// next drawing. The platform background stays clear: the painted colour is kept apart.
class PVView : public platform::ui::View {
 public:
  PVView();
  explicit PVView(platform::ui::Rect frame);

  // The corner radius as a fraction of the drawn width (0.5 = half the width).
  double corner = 0;
  bool topLeft = false;
  bool topRight = false;
  bool bottomLeft = false;
  bool bottomRight = false;

  virtual void setup();
  // Keeps `color` to paint and leaves the platform background clear.
  using platform::ui::View::setBackgroundColor;
  void setBackgroundColor(const platform::ui::Color& color);
  // Paints the background over the view's bounds, the radius taken from the width of `rect`.
  virtual void draw(platform::ui::Rect rect);
  // What the last drawing painted; none before the first.
  std::shared_ptr<const platform::ui::ShapeLayer> painting() const { return painting_; }

  // The toolkit draws nothing itself, so a layout pass stands for the platform's drawing pass.
  void layoutSubviews() override;

 private:
  platform::ui::Color customBackgroundColor_ = platform::ui::Color::white();
  std::shared_ptr<platform::ui::ShapeLayer> painting_;
};

}  // namespace keyvant
