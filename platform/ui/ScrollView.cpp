#include "platform/ui/ScrollView.h"

#include "platform/ui/RefreshControl.h"
#include "platform/ui/ScrollViewDelegate.h"

namespace platform::ui {

void ScrollView::setContentOffset(Point offset, bool) {
  if (offset == contentOffset()) return;
  setBounds({offset, bounds().size});
  contentOffsetDidChange();
  if (auto delegate = this->delegate()) delegate->didScroll(*this);
}

void ScrollView::setRefreshControl(std::shared_ptr<RefreshControl> control) {
  if (refreshControl_) refreshControl_->removeFromSuperview();
  refreshControl_ = std::move(control);
  if (refreshControl_) addSubview(refreshControl_);
}

void ScrollView::scrollRectToVisible(Rect rect, bool animated) {
  auto offset = contentOffset();
  const auto size = bounds().size;
  if (rect.origin.x < offset.x || rect.width() > size.width) {
    offset.x = rect.origin.x;
  } else if (rect.origin.x + rect.width() > offset.x + size.width) {
    offset.x = rect.origin.x + rect.width() - size.width;
  }
  if (rect.origin.y < offset.y || rect.height() > size.height) {
    offset.y = rect.origin.y;
  } else if (rect.origin.y + rect.height() > offset.y + size.height) {
    offset.y = rect.origin.y + rect.height() - size.height;
  }
  setContentOffset(offset, animated);
}

}  // namespace platform::ui
