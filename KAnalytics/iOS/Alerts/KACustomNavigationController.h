#pragma once

#include "platform/ui/NavigationController.h"

namespace kanalytics {

// The navigation container of the SDK's presented screens: portrait only, never rotating.
class KACustomNavigationController : public platform::ui::NavigationController {
 public:
  static std::shared_ptr<KACustomNavigationController> withRootViewController(
      std::shared_ptr<platform::ui::ViewController> root);

  // The form sheet a pad shows the SDK's screens in, of the settings theme's preferred size when
  // the theme gives one.
  void presentAsPadSheet();

  bool shouldAutorotate() const { return false; }
  platform::ui::InterfaceOrientationMask supportedInterfaceOrientations() const override {
    return platform::ui::InterfaceOrientationMask::portrait;
  }
};

}  // namespace kanalytics
