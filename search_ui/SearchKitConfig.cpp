#include "search_ui/SearchKitConfig.h"

#include <set>

#include "platform/foundation/Guarded.h"
#include "search_client/Config/SearchClientKitConfig.h"
#include "search_ui/KOSAuthAdapter.h"
#include "search_ui/KSFontConfig.h"
#include "search_ui/KSNavigationbarConfig.h"
#include "search_ui/KSThemeConfig.h"
#include "search_ui/Utils/SearchKitLogger.h"

namespace searchkit {
namespace {

// The framework's accent colour until the host sets its own: 0x5DA5F8.
constexpr double kThemeRed = 0x5D / 255.0;
constexpr double kThemeGreen = 0xA5 / 255.0;
constexpr double kThemeBlue = 0xF8 / 255.0;

platform::Guarded<std::vector<std::string>>& enabledServices() {
  static platform::Guarded<std::vector<std::string>> services;
  return services;
}

}  // namespace

SearchKitConfig::SearchKitConfig()
    : searchKitThemeColor_(platform::ui::Color::rgba(kThemeRed, kThemeGreen, kThemeBlue)),
      searchKitFontConfig_(std::make_shared<KSFontConfig>()),
      searchKitNavigationBarConfig_(std::make_shared<KSNavigationbarConfig>()),
      searchKitThemeConfig_(std::make_shared<KSThemeConfig>()) {}

void SearchKitConfig::setEnabledServices(const std::vector<std::string>& services) {
  // The client refuses these lists; keeping them here would leave the two copies disagreeing.
  if (services.empty()) {
    SearchKitLogger::severeLog("There must be atleast one service configured");
    return;
  }
  if (std::set<std::string>(services.begin(), services.end()).size() < services.size()) {
    SearchKitLogger::severeLog("Duplicate service found while setting enabled services");
    return;
  }
  enabledServices().set(services);
  searchclient::SearchClientKitConfig::setEnabledServices(services);
}

std::vector<std::string> SearchKitConfig::getEnabledServices() { return enabledServices().get(); }

std::vector<std::string> SearchKitConfig::getRequiredOAuthScopes() {
  return searchclient::SearchClientKitConfig::getRequiredOAuthScopes();
}

void SearchKitConfig::resetEnabledServices() {
  enabledServices().set({});
  searchclient::SearchClientKitConfig::resetEnabledServices();
}

}  // namespace searchkit
