/*
 * Builds a platform alert in the alert style and returns it without actions, leaving the buttons
 * and the presenting to the caller.
 */
#include "KAnalytics/common/KAAlertFactory.h"

#include "platform/ui/AlertController.h"

namespace kanalytics {

std::shared_ptr<platform::ui::AlertController> KAAlertFactory::createAlertView(
    const std::optional<std::string>& title, const std::optional<std::string>& description) {
  return platform::ui::AlertController::make(title, description, platform::ui::AlertControllerStyle::alert);
}

}  // namespace kanalytics
