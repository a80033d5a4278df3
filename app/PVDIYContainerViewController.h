#pragma once

#include <functional>
#include <memory>

#include "platform/ui/ViewController.h"

namespace platform::ui {
class TabBarController;
}

namespace keyvant {

// The floating feature cards over the signed-in tab shell: a passwordless card and a close
// button. Main queue only.
class PVDIYContainerViewController : public platform::ui::ViewController {
 public:
  // Shows the cards over `from` and marks the migration tour as seen; `onClosing` runs once they
  // have closed.
  static void show(const std::shared_ptr<platform::ui::TabBarController>& from, bool shouldMinimise,
                   std::function<void()> onClosing);

  void loadView() override;

  // Home's passwordless set-up, on the first tab.
  void passwordless();
  void close();

 private:
  std::weak_ptr<platform::ui::TabBarController> tabs_;
  std::function<void()> onClosing_;
};

}  // namespace keyvant
