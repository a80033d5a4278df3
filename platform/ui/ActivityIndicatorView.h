/*
 * Declares a spinner view whose visibility follows its animation. Starting and stopping change the
 * hidden flag only while hidesWhenStopped is on; with it off, the flag stays as it was last set.
 */
#pragma once

#include <optional>

#include "platform/ui/Color.h"
#include "platform/ui/View.h"

namespace platform::ui {

enum class ActivityIndicatorStyle { medium, large };

// A spinner. While it hides when stopped, it is hidden whenever it is not animating.
class ActivityIndicatorView : public View {
 public:
  explicit ActivityIndicatorView(ActivityIndicatorStyle style = ActivityIndicatorStyle::medium);

  ActivityIndicatorStyle style() const { return style_; }
  void setStyle(ActivityIndicatorStyle style) { style_ = style; }
  const std::optional<Color>& color() const { return color_; }
  void setColor(std::optional<Color> color) { color_ = std::move(color); }
  bool hidesWhenStopped() const { return hidesWhenStopped_; }
  void setHidesWhenStopped(bool hides);

  void startAnimating();
  void stopAnimating();
  bool isAnimating() const { return animating_; }

 private:
  ActivityIndicatorStyle style_;
  // Empty until a colour is set, and again after setColor is given nothing.
  std::optional<Color> color_;
  // The constructor hides the view to agree with these two defaults: stopped, and hidden when
  // stopped.
  bool hidesWhenStopped_ = true;
  bool animating_ = false;
};

}  // namespace platform::ui
