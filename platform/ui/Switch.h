#pragma once

#include <optional>

#include "platform/ui/Color.h"
#include "platform/ui/Control.h"

namespace platform::ui {

// An on/off control; a tap flips it and sends value-changed, setting it in code sends nothing.
class Switch : public Control {
 public:
  using Control::Control;

  bool isOn() const { return on_; }
  void setOn(bool on, bool animated = false);
  const std::optional<Color>& onTintColor() const { return onTintColor_; }
  void setOnTintColor(std::optional<Color> color) { onTintColor_ = std::move(color); }
  const std::optional<Color>& thumbTintColor() const { return thumbTintColor_; }
  void setThumbTintColor(std::optional<Color> color) { thumbTintColor_ = std::move(color); }

  void handleTap() override;

 private:
  bool on_ = false;
  std::optional<Color> onTintColor_;
  std::optional<Color> thumbTintColor_;
};

}  // namespace platform::ui
