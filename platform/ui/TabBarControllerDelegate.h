#pragma once

#include <memory>

namespace platform::ui {

class TabBarController;
class ViewController;

// Hears the person's tab choices; a selection made in code is not reported.
class TabBarControllerDelegate {
 public:
  virtual ~TabBarControllerDelegate() = default;

  virtual bool shouldSelect(TabBarController&, const std::shared_ptr<ViewController>& /*controller*/) {
    return true;
  }
  virtual void didSelect(TabBarController&, const std::shared_ptr<ViewController>& /*controller*/) {}
};

}  // namespace platform::ui
