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
};

}  // namespace platform::ui
