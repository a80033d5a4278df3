/*
 * Tells whether the chat app is present and opens store pages, both by way of the system's answer
 * to `canOpenURL`. It shares its configuration with `KeloAppsDeepLinkUtil`, which in turn calls
 * back here for the chat probe and as the fallback for its store sheet.
 */
#include "search_ui/QuickActions/KeloAppManager.h"

#include <nlohmann/json.hpp>
#include <string>

#include "platform/foundation/URL.h"
#include "platform/ui/Application.h"
#include "search_ui/Config/SearchKitURLConfig.h"
#include "search_ui/QuickActions/KeloAppsDeepLinkUtil.h"

namespace searchkit {

bool KeloAppManager::isJabbroAppInstalled() {
  const auto probe = platform::URL::make(kJabbroProbe);
  // A probe that makes no URL counts as not installed.
  return probe && platform::ui::Application::shared().canOpenURL(*probe);
}

void KeloAppManager::openAppStoreForDownload(std::int64_t appID) {
  // An id of 42 ends the link in "/app/bars/id42"; the host comes from the current configuration.
  const auto link = platform::URL::make("itms-apps://" + KeloAppsDeepLinkUtil::urlConfig()->appStoreHost +
                                        "/app/bars/id" + std::to_string(appID));
  auto& application = platform::ui::Application::shared();
  if (link && application.canOpenURL(*link)) application.open(*link, nlohmann::json::object());
}

}  // namespace searchkit
