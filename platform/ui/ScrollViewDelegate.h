#pragma once

namespace platform::ui {

class ScrollView;

class ScrollViewDelegate {
 public:
  virtual ~ScrollViewDelegate() = default;

  virtual void didScroll(ScrollView&) {}
};

}  // namespace platform::ui
