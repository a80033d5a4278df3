#pragma once

#include <memory>

#include "platform/ui/Rect.h"

namespace platform::ui {

class View;

// The shared edit menu (copy and the like) over a rectangle of a view. It offers the actions the
// first responder can perform; hiding it posts the did-hide notification on the default centre,
// with the menu as sender. Main thread only.
class MenuController {
 public:
  static constexpr const char* kDidHideMenuNotification = "MenuControllerDidHideMenuNotification";

  static MenuController& shared();

  bool isMenuVisible() const { return visible_; }
  // Hiding a menu that is not shown does nothing.
  void setMenuVisible(bool visible, bool animated);
  // `rect` in `view`'s coordinates.
  void setTargetRect(Rect rect, const std::shared_ptr<View>& view);
  Rect targetRect() const { return targetRect_; }
  std::shared_ptr<View> targetView() const { return targetView_.lock(); }

  // Hidden, with no target, for tests.
  void reset();

 private:
  bool visible_ = false;
  Rect targetRect_;
  std::weak_ptr<View> targetView_;
};

}  // namespace platform::ui
