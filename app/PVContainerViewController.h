#pragma once

#include "platform/ui/BottomDrawerViewController.h"

namespace keyvant {

// The Apps tab: the launcher, with the drawer of installed apps below it.
class PVContainerViewController : public platform::ui::BottomDrawerViewController {
 public:
  PVContainerViewController(std::shared_ptr<platform::ui::ViewController> contentViewController,
                            std::shared_ptr<platform::ui::ViewController> drawerViewController)
      : platform::ui::BottomDrawerViewController(std::move(contentViewController), std::move(drawerViewController)) {}
};

}  // namespace keyvant
