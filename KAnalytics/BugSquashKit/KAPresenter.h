#pragma once

#include <functional>
#include <memory>

namespace platform::ui {
class ViewController;
}

namespace kanalytics {

// Puts an alert on screen over whatever the host shows. Made for one presentation.
class KAPresenter {
 public:
  // Presents `alert`, animated, from the top-most presented screen; `completion` runs once it shows.
  // Nothing happens when no screen can present.
  void showAlert(const std::shared_ptr<platform::ui::ViewController>& alert, std::function<void()> completion = {});
};

}  // namespace kanalytics
