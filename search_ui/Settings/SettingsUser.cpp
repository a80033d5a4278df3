/*
 * Small lookups on the shared kit object for the settings screens: the user's numeric id, the
 * host's settings listener and the host's navigation stack. Nothing is cached here, so each call
 * sees the kit's current state.
 */
#include "search_ui/Settings/SettingsUser.h"

#include "platform/ui/NavigationController.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Listeners/SearchKitEventListeners.h"

namespace searchkit {

std::optional<std::int64_t> settingsUserKuid() {
  return KeloSearchKit::kuidNumber(KeloSearchKit::sharedInstance()->getCurrentUser().kuid);
}

std::shared_ptr<SearchSettingsActionListener> searchSettingsListener() {
  const auto listeners = KeloSearchKit::sharedInstance()->searchKitEventListeners();
  return listeners ? listeners->getSearchSettingActionListener() : nullptr;
}

void popHostScreenStack() {
  const auto host = KeloSearchKit::sharedInstance()->appViewController();
  if (const auto navigation = host ? host->navigationController() : nullptr)
    navigation->popViewController(true);
}

}  // namespace searchkit
