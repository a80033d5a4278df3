#pragma once

#include <memory>

#include "platform/ui/ViewController.h"

namespace platform::ui {
class Label;
class View;
}  // namespace platform::ui

namespace keyvant {

// A placeholder the storyboard can show instead of the launcher: the launcher is coming soon.
class PVLauncherComingSoonViewController : public platform::ui::ViewController {
 public:
  std::weak_ptr<platform::ui::View> viewAnimation;
  std::weak_ptr<platform::ui::View> viewLottieAnimation;
  std::weak_ptr<platform::ui::Label> labelComingSoon_title;
  std::weak_ptr<platform::ui::Label> labelTitle;
  std::weak_ptr<platform::ui::Label> labelComingSoon_subtitle;

  void loadView() override;
  void viewDidLoad() override;
};

}  // namespace keyvant
