#include "platform/ui/MenuController.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/View.h"

namespace platform::ui {

MenuController& MenuController::shared() {
  static MenuController menu;
  return menu;
}

void MenuController::setMenuVisible(bool visible, bool) {
  if (visible == visible_) return;
  visible_ = visible;
  if (!visible) NotificationCenter::defaultCenter().post(kDidHideMenuNotification, this);
}

void MenuController::setTargetRect(Rect rect, const std::shared_ptr<View>& view) {
  targetRect_ = rect;
  targetView_ = view;
}

void MenuController::reset() { *this = MenuController(); }

}  // namespace platform::ui
