#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Label.h"

namespace searchkit {

// A label whose border and corners layout files can set. The layer is left alone until a
// property is assigned, so a new label shows no border whatever the properties read.
class BorderedLabel : public platform::ui::Label {
 public:
  BorderedLabel() = default;
  explicit BorderedLabel(platform::ui::Rect frame) : Label(frame) {}

  const platform::ui::Color& borderColor() const { return borderColor_; }
  void setBorderColor(platform::ui::Color color);
  double borderWidth() const { return borderWidth_; }
  void setBorderWidth(double width);
  double cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(double radius);

 private:
  platform::ui::Color borderColor_ = platform::ui::Color::white();
  double borderWidth_ = 1.0;
  double cornerRadius_ = 0.0;
};

}  // namespace searchkit
