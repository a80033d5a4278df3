/*
 * Wraps a root screen in a navigation stack and can set that stack up as a form sheet, leaving the
 * presenting itself to the caller.
 */
#include "KAnalytics/iOS/Alerts/KACustomNavigationController.h"

#include "KAnalytics/Theme/KASettingsTheme.h"
#include "KAnalytics/Theme/KAThemeManager.h"

namespace kanalytics {

std::shared_ptr<KACustomNavigationController> KACustomNavigationController::withRootViewController(
    std::shared_ptr<platform::ui::ViewController> root) {
  auto navigation = std::make_shared<KACustomNavigationController>();
  navigation->setViewControllers({std::move(root)}, false);
  return navigation;
}

void KACustomNavigationController::presentAsPadSheet() {
  setModalPresentationStyle(platform::ui::ModalPresentationStyle::formSheet);
  const auto theme = KAThemeManager::sharedSettingsThemeManager();
  // Without a theme or a size from it, the preferred content size stays as it was.
  if (const auto size = theme ? theme->preferredContentSize() : std::nullopt) setPreferredContentSize(*size);
}

}  // namespace kanalytics
