#pragma once

#include <memory>
#include <optional>

#include "platform/ui/View.h"

namespace platform::ui {

enum class BlurEffectStyle { extraLight, light, dark, regular, prominent };

// A blur over what lies behind it, recorded as its style; content goes into the content view.
class VisualEffectView : public View {
 public:
  explicit VisualEffectView(std::optional<BlurEffectStyle> style = std::nullopt, Rect frame = {});

  const std::optional<BlurEffectStyle>& blurStyle() const { return blurStyle_; }
  void setBlurStyle(std::optional<BlurEffectStyle> style) { blurStyle_ = style; }
  // Made on first use, filling the view.
  std::shared_ptr<View> contentView();

 private:
  std::optional<BlurEffectStyle> blurStyle_;
  std::shared_ptr<View> contentView_;
};

}  // namespace platform::ui
