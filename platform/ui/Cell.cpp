/*
 * Keeps a reusable cell's selection flags and its content view, which is created on first request,
 * put back under the cell if it was moved elsewhere, and sized to the cell's bounds at each
 * layout.
 */
#include "platform/ui/Cell.h"

namespace platform::ui {

Cell::Cell(std::string reuseIdentifier) : reuseIdentifier_(std::move(reuseIdentifier)) {}

std::shared_ptr<View> Cell::contentView() {
  if (!contentView_) contentView_ = std::make_shared<View>(bounds());
  keepIn(contentView_, *this);
  return contentView_;
}

void Cell::setSelected(bool selected, bool) { selected_ = selected; }

void Cell::setHighlighted(bool highlighted, bool) { highlighted_ = highlighted; }

void Cell::layoutSubviews() { contentView()->setFrame(bounds()); }

void Cell::keepIn(const std::shared_ptr<View>& view, View& parent) {
  // Skipping a view already in place avoids adding it again on every access.
  if (view && view->superview().get() != &parent) parent.addSubview(view);
}

}  // namespace platform::ui
