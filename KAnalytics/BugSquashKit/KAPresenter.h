#pragma once

#include <functional>
#include <memory>

namespace platform::ui {
class ViewController;
}

namespace kanalytics {

// Puts an alert or a share sheet on screen over whatever the host shows. Made for one presentation.
class KAPresenter {
 public:
  // Presents `alert`, animated, from the top-most presented screen, anchored at the bottom centre
  // of that screen's view with the arrow down where it shows as a popover; `completion` runs once
  // it shows. Nothing happens when no screen can present (the app is in the background).
  void showAlert(const std::shared_ptr<platform::ui::ViewController>& alert, std::function<void()> completion = {});
  void showActivity(const std::shared_ptr<platform::ui::ViewController>& activity,
                    std::function<void()> completion = {}) {
    showAlert(activity, std::move(completion));
  }
};

}  // namespace kanalytics
