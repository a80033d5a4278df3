/*
 * Holds the host's settings, starting from built-in colours, system font names and default style
 * objects. Font names are completed from one another before a configuration is accepted. The
 * enabled services are process-wide, not per object: they sit in one guarded list here and are
 * mirrored to the search client, so setting and resetting must touch both.
 */
#include "search_ui/SearchKitConfig.h"

#include <initializer_list>
#include <optional>
#include <set>

#include "platform/foundation/Guarded.h"
#include "search_client/Config/SearchClientKitConfig.h"
#include "search_ui/KOSAuthAdapter.h"
#include "search_ui/KSFontConfig.h"
#include "search_ui/KSNavigationbarConfig.h"
#include "search_ui/KSThemeConfig.h"
#include "search_ui/Config/SearchKitResultUIConfig.h"
#include "search_ui/Config/SearchKitURLConfig.h"
#include "search_ui/Utils/FontName.h"
#include "search_ui/Utils/SearchKitLogger.h"

namespace searchkit {
namespace {

// The framework's accent colour until the host sets its own: 0x5DA5F8.
constexpr double kThemeRed = 0x5D / 255.0;
constexpr double kThemeGreen = 0xA5 / 255.0;
constexpr double kThemeBlue = 0xF8 / 255.0;

// The snack bar's dismiss button until the host's list names another: 67, 205, 135.
constexpr double kSnackBarRed = 67 / 255.0;
constexpr double kSnackBarGreen = 205 / 255.0;
constexpr double kSnackBarBlue = 135 / 255.0;

// The size is needed only to obtain a font; the configuration keeps names alone.
std::shared_ptr<KSFontConfig> systemFontConfig() {
  const auto system = platform::ui::Font::systemFont(12);
  auto config = std::make_shared<KSFontConfig>();
  config->regularFontName = getFontName(system, FontTypes::regular);
  config->lightFontName = getFontName(system, FontTypes::light);
  config->boldFontName = getFontName(system, FontTypes::bold);
  config->mediumBoldFontName = getFontName(system, FontTypes::medium);
  config->thinFontName = getFontName(system, FontTypes::thin);
  return config;
}

// Only absence is tested, so an empty string counts as a name. The result refers to one of the
// caller's values or to the static below, which is why that one must outlive the call.
const std::optional<std::string>& firstPresent(std::initializer_list<const std::optional<std::string>*> names) {
  for (const auto* name : names) {
    if (*name) return *name;
  }
  static const std::optional<std::string> none;
  return none;
}

platform::Guarded<std::vector<std::string>>& enabledServices() {
  static platform::Guarded<std::vector<std::string>> services;
  return services;
}

}  // namespace

SearchKitConfig::SearchKitConfig()
    : snackBarActionButtonColor_(platform::ui::Color::rgba(kSnackBarRed, kSnackBarGreen, kSnackBarBlue)),
      searchKitThemeColor_(platform::ui::Color::rgba(kThemeRed, kThemeGreen, kThemeBlue)),
      searchKitFontConfig_(systemFontConfig()),
      searchKitNavigationBarConfig_(std::make_shared<KSNavigationbarConfig>()),
      searchKitThemeConfig_(std::make_shared<KSThemeConfig>()) {}

void SearchKitConfig::setFontConfig(std::shared_ptr<KSFontConfig> config) {
  if (!config) return;
  auto& c = *config;
  // A copy, not a reference, so the assignments below cannot change it.
  const auto fallback = firstPresent({&c.regularFontName, &c.lightFontName, &c.thinFontName, &c.mediumBoldFontName,
                                      &c.boldFontName});
  if (!fallback) return;
  // The order matters: regular is settled first because light and medium fall back on it, then
  // thin on light and bold on medium. With only bold "B" given, all five become "B"; with thin "T"
  // and bold "B", regular, light and medium become "T".
  c.regularFontName = firstPresent({&c.regularFontName, &c.lightFontName, &c.thinFontName, &fallback});
  c.lightFontName = firstPresent({&c.lightFontName, &c.thinFontName, &c.regularFontName});
  c.thinFontName = firstPresent({&c.thinFontName, &c.lightFontName});
  c.mediumBoldFontName = firstPresent({&c.mediumBoldFontName, &c.regularFontName});
  c.boldFontName = firstPresent({&c.boldFontName, &c.mediumBoldFontName});
  searchKitFontConfig_ = std::move(config);
}

void SearchKitConfig::setEnabledServices(const std::vector<std::string>& services) {
  // The client refuses these lists; keeping them here would leave the two copies disagreeing.
  if (services.empty()) {
    SearchKitLogger::severeLog("There must be atleast one service configured");
    return;
  }
  // A set drops repeats, so {"a", "b", "a"} shrinks to 2 against 3 and is refused; the earlier
  // list stays in force.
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
  // Writes the empty list directly, since setEnabledServices would refuse it.
  enabledServices().set({});
  searchclient::SearchClientKitConfig::resetEnabledServices();
}

}  // namespace searchkit
