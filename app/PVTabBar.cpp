#include "app/PVTabBar.h"

#include <cmath>

#include "platform/ui/Button.h"

namespace keyvant {

PVTabBar::PVTabBar() : middleButton(std::make_shared<platform::ui::Button>()) {}

std::shared_ptr<platform::ui::View> PVTabBar::hitTest(platform::ui::Point point) {
  // A button that is not on the bar, or not showing, must not swallow the bar's touches.
  const bool buttonShowing = middleButton->superview().get() == this && !middleButton->isHidden();
  if (!isHidden() && buttonShowing) {
    const auto centre = middleButton->center();
    if (std::hypot(point.x - centre.x, point.y - centre.y) <= kMiddleButtonReach) return middleButton;
  }
  return TabBar::hitTest(point);
}

void PVTabBar::test() {
  if (middleButtonAction) middleButtonAction();
}

}  // namespace keyvant
