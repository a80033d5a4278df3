/*
 * Keeps a blur style as plain data and hands out one content view, created and added as a subview
 * when first asked for.
 */
#include "platform/ui/VisualEffectView.h"

namespace platform::ui {

VisualEffectView::VisualEffectView(std::optional<BlurEffectStyle> style, Rect frame)
    : View(frame), blurStyle_(style) {}

std::shared_ptr<View> VisualEffectView::contentView() {
  if (!contentView_) {
    contentView_ = std::make_shared<View>(bounds());
    addSubview(contentView_);
  }
  return contentView_;
}

}  // namespace platform::ui
