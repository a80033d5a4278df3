/*
 * Picks the supported modules out of a JSON object that maps module numbers to names.
 */
#include "search_client/Model/WidgetData/HelpaModule.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "search_client/Utils/Base10Integer.h"

namespace searchclient {

std::vector<HelpaModule> HelpaModule::helpaModulesFromResponse(
    const nlohmann::json& modules, const std::vector<std::string>& supportedModules) {
  std::vector<HelpaModule> result;
  // items() also walks an array, with indexes as keys, so an array could otherwise pass for
  // modules "0" and "1".
  if (!modules.is_object()) return result;
  for (const auto& [key, name] : modules.items()) {
    // Compared as text before parsing, so "07" does not match a supported "7".
    if (std::find(supportedModules.begin(), supportedModules.end(), key) == supportedModules.end()) continue;
    const auto id = Base10Integer::parseAs<std::int16_t>(key);
    if (!id || !name.is_string()) continue;
    result.push_back({*id, name.get<std::string>()});
  }
  return result;
}

}  // namespace searchclient
