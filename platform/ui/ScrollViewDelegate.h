#pragma once

namespace platform::ui {

class ScrollView;

class ScrollViewDelegate {
 public:
  virtual ~ScrollViewDelegate() = default;

  virtual void didScroll(ScrollView&) {}
  // A drag of the content is starting.
  virtual void willBeginDragging(ScrollView&) {}
  // An animated change of the offset made in code has ended.
  virtual void didEndScrollingAnimation(ScrollView&) {}
  // A drag of the content ended; the content goes on moving when `willDecelerate`.
  virtual void didEndDragging(ScrollView&, bool /*willDecelerate*/) {}
};

}  // namespace platform::ui
