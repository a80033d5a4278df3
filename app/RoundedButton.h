#pragma once

#include <optional>

#include "platform/ui/Button.h"

namespace keyvant {

// A button whose corners, border and border colour are set by name from interface files.
class RoundedButton : public platform::ui::Button {
 public:
  using platform::ui::Button::Button;

  // Masks the button to its current bounds with only `corners` (RectCorner bits) rounded.
  virtual void roundSelectedCorners(unsigned corners, double radius);
  double corner() const { return corner_; }
  // The layer's corner radius; a radius above 0 also clips the content.
  virtual void setCorner(double corner);
  double borderWidth() const { return borderWidth_; }
  virtual void setBorderWidth(double width);
  const std::optional<platform::ui::Color>& borderColor() const { return borderColor_; }
  virtual void setBorderColor(std::optional<platform::ui::Color> color);
  // A pill: the corner radius is half the current height.
  virtual void setRoundedEdges();

 private:
  double corner_ = 0;
  double borderWidth_ = 0;
  std::optional<platform::ui::Color> borderColor_;
};

}  // namespace keyvant
