#include "KAnalytics/BugSquashKit/KAPresenter.h"

#include "KAnalytics/common/KAnalyticsUIApplication.h"
#include "platform/ui/ViewController.h"

namespace kanalytics {

void KAPresenter::showAlert(const std::shared_ptr<platform::ui::ViewController>& alert,
                            std::function<void()> completion) {
  if (const auto top = KAnalyticsUIApplication::topPresentedViewController()) {
    top->present(alert, true, std::move(completion));
  }
}

}  // namespace kanalytics
