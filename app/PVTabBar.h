#pragma once

#include <functional>
#include <memory>

#include "platform/ui/TabBar.h"

namespace platform::ui {
class Button;
}

namespace keyvant {

// A tab bar that can hold a round middle button reaching above the bar: touches near the button's
// centre go to it.
class PVTabBar : public platform::ui::TabBar {
 public:
  // How far from the middle button's centre a touch still reaches it.
  static constexpr double kMiddleButtonReach = 39;

  PVTabBar();

  // Made with the bar; it catches touches once it is placed on the bar and showing.
  const std::shared_ptr<platform::ui::Button> middleButton;
  std::function<void()> middleButtonAction;

  std::shared_ptr<platform::ui::View> hitTest(platform::ui::Point point) override;
  // Runs the middle button's action, when there is one.
  void test();
};

}  // namespace keyvant
