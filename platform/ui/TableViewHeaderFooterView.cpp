/*
 * Keeps an optional background and a title label made on demand sized to the view's full bounds at
 * each layout.
 */
#include "platform/ui/TableViewHeaderFooterView.h"

namespace platform::ui {

void TableViewHeaderFooterView::setBackgroundView(std::shared_ptr<View> view) {
  if (backgroundView_) backgroundView_->removeFromSuperview();
  backgroundView_ = std::move(view);
  if (!backgroundView_) return;
  backgroundView_->setFrame(bounds());
  // Index 0 puts it behind the content view and other subviews already there.
  insertSubview(backgroundView_, 0);
}

const std::shared_ptr<Label>& TableViewHeaderFooterView::textLabel() {
  if (!textLabel_) {
    textLabel_ = std::make_shared<Label>(bounds());
    contentView()->addSubview(textLabel_);
  }
  return textLabel_;
}

void TableViewHeaderFooterView::layoutSubviews() {
  Cell::layoutSubviews();
  if (backgroundView_) backgroundView_->setFrame(bounds());
  if (textLabel_) textLabel_->setFrame(bounds());
}

}  // namespace platform::ui
