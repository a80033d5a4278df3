#pragma once

#include <memory>

#include "platform/ui/ViewController.h"

namespace platform::ui {
class Label;
class View;
}  // namespace platform::ui

namespace keyvant {

// The full-screen "Updating" screen with its looping migration animation.
class PVUpgradeAnimationController : public platform::ui::ViewController {
 public:
  std::weak_ptr<platform::ui::View> viewLottieAnimation;
  std::weak_ptr<platform::ui::Label> labelTitle;

  void loadView() override;
  void viewDidLoad() override;
};

}  // namespace keyvant
