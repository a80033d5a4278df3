/*
 * Moves a view's bounds origin over its content and tells observers and the delegate of it. Drags,
 * page settling, scrolling to a rectangle and shrinking content all end in setContentOffset(),
 * which stores the offset, runs the subclass hook and then calls the delegate. Observers and the
 * delegate are called synchronously and may call back into the view, so new state is stored before
 * they hear of it.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/DispatchQueue.h"

#include "platform/ui/RefreshControl.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/internal/VisibleHierarchy.h"

namespace platform::ui {

void ScrollView::setContentSize(Size size) {
  if (size == contentSize_) return;
  contentSize_ = size;
  keepOffsetInContent();
  // An observer may stop observing, or start another, while hearing of the change.
  std::vector<int> keys;
  for (const auto& [key, observer] : contentSizeObservers_) keys.push_back(key);
  for (const int key : keys) {
    const auto found = contentSizeObservers_.find(key);
    // An observer removed by an earlier one in this round is skipped. One added meanwhile is not
    // among the keys, having heard the size when it registered.
    if (found == contentSizeObservers_.end()) continue;
    // The copy keeps the callable alive while it runs, even if it drops its own token and so
    // erases its map entry.
    const auto observer = found->second;
    observer(contentSize_);
  }
}

NotificationToken ScrollView::observeContentSize(ContentSizeObserver observer) {
  // Keys count up and are not reused, so a late token cannot erase a newer observer.
  const int key = nextContentSizeObserver_++;
  contentSizeObservers_[key] = observer;
  observer(contentSize_);
  // Held weakly, so a token may outlive the view and then does nothing.
  return NotificationToken([weak = std::weak_ptr<ScrollView>(sharedAs<ScrollView>()), key] {
    if (const auto self = weak.lock()) self->contentSizeObservers_.erase(key);
  });
}

void ScrollView::setContentOffset(Point offset, bool animated) {
  // An unchanged offset ends here, so even an animated call then brings no
  // didEndScrollingAnimation().
  if (offset == contentOffset()) return;
  setBounds({offset, bounds().size});
  contentOffsetDidChange();
  if (auto delegate = this->delegate()) delegate->didScroll(*this);
  if (!animated) return;
  DispatchQueue::main()->async([weak = std::weak_ptr<ScrollView>(sharedAs<ScrollView>())] {
    const auto self = weak.lock();
    if (!self) return;
    // The delegate is looked up again on the later turn, so one set in between hears the end.
    if (auto delegate = self->delegate()) delegate->didEndScrollingAnimation(*self);
  });
}

void ScrollView::drag(const std::vector<Point>& offsets) {
  if (!scrollEnabled_ || !isUserInteractionEnabled() || offsets.empty()) return;
  if (auto delegate = this->delegate()) delegate->willBeginDragging(*this);
  if (keyboardDismissMode_ == ScrollViewKeyboardDismissMode::onDrag) dismissKeyboard();
  // Read after willBeginDragging(), so an offset the delegate sets there counts as the start.
  const double startY = contentOffset().y;
  const Size size = bounds().size;
  // Content smaller than the view gives 0 here, which keeps the upper bound of the clamp from
  // falling below its lower one.
  const double maxX = std::max(0.0, contentSize_.width - size.width);
  const double maxY = std::max(0.0, contentSize_.height - size.height);
  const auto inContent = [&](Point offset) {
    return Point{std::clamp(offset.x, 0.0, maxX), std::clamp(offset.y, 0.0, maxY)};
  };
  for (const auto& offset : offsets) setContentOffset(bounces_ ? offset : inContent(offset));
  if (keyboardDismissMode_ == ScrollViewKeyboardDismissMode::interactive && contentOffset().y < startY) {
    dismissKeyboard();
  }
  if (!pagingEnabled_) return;
  // At 500 with pages 320 wide, 500 / 320 rounds to 2 and gives 640. A view without size yields 0
  // instead of dividing by zero.
  const auto nearestPage = [](double at, double page) { return page > 0 ? std::round(at / page) * page : 0.0; };
  const Point last = contentOffset();
  // Clamped again, as the last page may be partial: content 700 wide in a 320 view stops at 380,
  // not 640.
  setContentOffset(inContent({nearestPage(last.x, size.width), nearestPage(last.y, size.height)}));
}

// Content cut to 500 high in a 400 view with a bottom inset of 50 allows 150, so an offset of 600
// becomes 150.
void ScrollView::keepOffsetInContent() {
  const auto insets = adjustedContentInset();
  const Size shown = bounds().size;
  const Point offset = contentOffset();
  // Only an offset past the new end moves; one pulled above the top (a refresh) stays.
  const Point kept{std::min(offset.x, std::max(0.0, contentSize_.width + insets.right - shown.width)),
                   std::min(offset.y, std::max(0.0, contentSize_.height + insets.bottom - shown.height))};
  if (kept != offset) setContentOffset(kept);
}

EdgeInsets ScrollView::adjustedContentInset() const {
  auto insets = contentInset_;
  if (adjustsContentInsetAutomatically_) insets.bottom += coveredByTabBar();
  return insets;
}

// Climbs from this view to the nearest one owned by a view controller and asks that for its tab
// bar. The frames are comparable just when bar and view share a window. A view ending at 780 under
// a bar from 751 to 800 is covered by 29.
double ScrollView::coveredByTabBar() const {
  std::shared_ptr<ViewController> screen;
  for (auto view = sharedAs<const View>(); view && !screen; view = view->superview()) {
    screen = view->owningViewController();
  }
  const auto tabs = screen ? screen->tabBarController() : nullptr;
  const auto bar = tabs ? tabs->tabBar() : nullptr;
  if (!bar || !VisibleHierarchy::isShown(*bar) || bar->window() != window()) return 0;
  const Rect mine = frameInWindow();
  const Rect covering = bar->frameInWindow();
  if (!mine.intersects(covering)) return 0;
  // What lies below the bar lies off the screen, where no inset brings it.
  return std::max(0.0, std::min(mine.maxY(), covering.maxY()) - covering.minY());
}

void ScrollView::dismissKeyboard() {
  if (const auto shownIn = window()) shownIn->endEditing(true);
}

void ScrollView::setRefreshControl(std::shared_ptr<RefreshControl> control) {
  // The old control leaves the hierarchy first, or it would stay as a subview beside the new one.
  if (refreshControl_) refreshControl_->removeFromSuperview();
  refreshControl_ = std::move(control);
  if (refreshControl_) addSubview(refreshControl_);
}

// At offset 0 in a 400 high view, a rectangle from 500 to 550 moves the offset to 150. One that
// already shows changes nothing, so the delegate hears nothing.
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
