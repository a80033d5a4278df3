#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/foundation/NotificationToken.h"
#include "platform/ui/EdgeInsets.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/View.h"

namespace platform::ui {

class RefreshControl;
class ScrollViewDelegate;

// Whether a drag of the content puts the keyboard away: never, as the drag starts, or once the
// finger has dragged the content down (into the keyboard).
enum class ScrollViewKeyboardDismissMode { none, onDrag, interactive };

// A view whose content is larger than itself; the content offset is the bounds' origin.
class ScrollView : public View {
 public:
  using View::View;

  Point contentOffset() const { return bounds().origin; }
  // Tells the delegate when the offset changes. Animated, the offset changes at once and the
  // delegate hears the animation's end on the next main-queue turn.
  void setContentOffset(Point offset, bool animated = false);
  Size contentSize() const { return contentSize_; }
  // Tells the content-size observers when the size changes. Content that shrank under the offset
  // takes the offset back to its new end, so that what was scrolled to never shows blank.
  void setContentSize(Size size);
  // `observer` hears the content size at once, then after every change, until the token goes.
  using ContentSizeObserver = std::function<void(Size)>;
  [[nodiscard]] NotificationToken observeContentSize(ContentSizeObserver observer);
  const EdgeInsets& contentInset() const { return contentInset_; }
  void setContentInset(EdgeInsets insets) { contentInset_ = insets; }
  // Whether the insets follow the bars by themselves: the tab bar of the screen's tab bar
  // controller, shown over the view's bottom, then adds what it covers of it.
  bool adjustsContentInsetAutomatically() const { return adjustsContentInsetAutomatically_; }
  void setAdjustsContentInsetAutomatically(bool adjusts) { adjustsContentInsetAutomatically_ = adjusts; }
  // The content inset with what the bars cover, so that the end of the content can be scrolled
  // clear of them.
  EdgeInsets adjustedContentInset() const;
  const EdgeInsets& scrollIndicatorInsets() const { return scrollIndicatorInsets_; }
  void setScrollIndicatorInsets(EdgeInsets insets) { scrollIndicatorInsets_ = insets; }
  bool bounces() const { return bounces_; }
  void setBounces(bool bounces) { bounces_ = bounces; }
  bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
  void setAlwaysBounceHorizontal(bool bounce) { alwaysBounceHorizontal_ = bounce; }
  // Whether a drag keeps to the axis it started along.
  bool isDirectionalLockEnabled() const { return directionalLockEnabled_; }
  void setDirectionalLockEnabled(bool enabled) { directionalLockEnabled_ = enabled; }
  bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
  void setAlwaysBounceVertical(bool bounce) { alwaysBounceVertical_ = bounce; }
  bool scrollsToTop() const { return scrollsToTop_; }
  void setScrollsToTop(bool scrolls) { scrollsToTop_ = scrolls; }
  bool isScrollEnabled() const { return scrollEnabled_; }
  void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }
  ScrollViewKeyboardDismissMode keyboardDismissMode() const { return keyboardDismissMode_; }
  void setKeyboardDismissMode(ScrollViewKeyboardDismissMode mode) { keyboardDismissMode_ = mode; }
  bool isPagingEnabled() const { return pagingEnabled_; }
  void setPagingEnabled(bool enabled) { pagingEnabled_ = enabled; }
  bool showsVerticalScrollIndicator() const { return showsVerticalIndicator_; }
  void setShowsVerticalScrollIndicator(bool shows) { showsVerticalIndicator_ = shows; }
  bool showsHorizontalScrollIndicator() const { return showsHorizontalIndicator_; }
  void setShowsHorizontalScrollIndicator(bool shows) { showsHorizontalIndicator_ = shows; }

  // Scrolls just enough that `rect`, in content coordinates, shows; its origin first when it is
  // larger than the view.
  void scrollRectToVisible(Rect rect, bool animated);
  // A person's drag through `offsets`: the delegate hears the drag start, then each offset. A
  // view that does not bounce stays within its content; a paging view then settles on the page
  // nearest the last offset. The keyboard leaves as the dismiss mode says. Nothing happens while
  // scrolling or interaction is off.
  void drag(const std::vector<Point>& offsets);
  // The drag that scrolls the content.
  const std::shared_ptr<PanGestureRecognizer>& panGestureRecognizer() const { return panGestureRecognizer_; }

  std::shared_ptr<ScrollViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) { delegate_ = std::move(delegate); }

  // Shown as a subview.
  const std::shared_ptr<RefreshControl>& refreshControl() const { return refreshControl_; }
  void setRefreshControl(std::shared_ptr<RefreshControl> control);

 protected:
  // After the offset changed, before the delegate hears of it.
  virtual void contentOffsetDidChange() {}

 private:
  // Whatever is being edited in this view's window stops, and the keyboard goes.
  void dismissKeyboard();
  void keepOffsetInContent();
  // How far the shown tab bar of the screen holding this view lies over its bottom.
  double coveredByTabBar() const;

  std::shared_ptr<PanGestureRecognizer> panGestureRecognizer_ = std::make_shared<PanGestureRecognizer>();
  Size contentSize_;
  std::map<int, ContentSizeObserver> contentSizeObservers_;
  int nextContentSizeObserver_ = 0;
  EdgeInsets contentInset_;
  bool adjustsContentInsetAutomatically_ = true;
  EdgeInsets scrollIndicatorInsets_;
  bool bounces_ = true;
  bool alwaysBounceHorizontal_ = false;
  bool alwaysBounceVertical_ = false;
  bool directionalLockEnabled_ = false;
  bool scrollsToTop_ = true;
  bool scrollEnabled_ = true;
  ScrollViewKeyboardDismissMode keyboardDismissMode_ = ScrollViewKeyboardDismissMode::none;
  bool pagingEnabled_ = false;
  bool showsVerticalIndicator_ = true;
  bool showsHorizontalIndicator_ = true;
  std::weak_ptr<ScrollViewDelegate> delegate_;
  std::shared_ptr<RefreshControl> refreshControl_;
};

}  // namespace platform::ui
