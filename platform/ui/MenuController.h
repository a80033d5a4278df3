#pragma once

#include <memory>
#include <string>

#include "platform/ui/Rect.h"

namespace platform::ui {

class View;

// The shared edit menu (copy and the like) over a rectangle of a view. Shown, it lies over the
// window at that rectangle, above it where there is room, with an item for each edit action the
// first responder can perform (asked when the menu is laid out, so a responder made just after
// the menu is shown counts); an item tapped performs its action on the first responder and hides
// the menu, and so does a touch anywhere else (ScreenDriver). Hiding it posts the did-hide
// notification on the default centre, with the menu as sender. Main thread only.
class MenuController {
 public:
  static constexpr const char* kDidHideMenuNotification = "MenuControllerDidHideMenuNotification";
  // The edit actions the menu offers, as a responder answers them, and the titles it shows them by.
  static constexpr const char* kCopyAction = "copy";
  static constexpr const char* kCopyTitle = "Copy";

  static MenuController& shared();

  bool isMenuVisible() const { return visible_; }
  // Hiding a menu that is not shown does nothing.
  void setMenuVisible(bool visible, bool animated);
  // `rect` in `view`'s coordinates.
  void setTargetRect(Rect rect, const std::shared_ptr<View>& view);
  Rect targetRect() const { return targetRect_; }
  std::shared_ptr<View> targetView() const { return targetView_.lock(); }
  // The view showing the menu; none while it is hidden.
  const std::shared_ptr<View>& menuView() const { return view_; }
  // A tap on the item of `action`: the first responder performs it, and the menu hides.
  void choose(const std::string& action);

  // Hidden, with no target, for tests.
  void reset();

 private:
  bool visible_ = false;
  Rect targetRect_;
  std::weak_ptr<View> targetView_;
  std::shared_ptr<View> view_;
};

}  // namespace platform::ui
