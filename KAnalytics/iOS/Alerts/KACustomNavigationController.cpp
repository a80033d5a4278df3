#include "KAnalytics/iOS/Alerts/KACustomNavigationController.h"

namespace kanalytics {

std::shared_ptr<KACustomNavigationController> KACustomNavigationController::withRootViewController(
    std::shared_ptr<platform::ui::ViewController> root) {
  auto navigation = std::make_shared<KACustomNavigationController>();
  navigation->setViewControllers({std::move(root)}, false);
  return navigation;
}

}  // namespace kanalytics
