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

}  // namespace platform::ui
