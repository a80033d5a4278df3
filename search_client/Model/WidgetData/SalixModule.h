#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "search_client/Model/WidgetData/WidgetDataErrorTypes.h"

namespace searchclient {

struct SalixModule {
  std::int64_t moduleID = 0;
  std::string moduleName;
  std::string moduleDisplayName;
  std::string moduleQueryName;

  // The first key that is absent or unusable names the failure.
  static WidgetDataOutcome<SalixModule> fromDictionary(const nlohmann::json& dictionary);
  static std::vector<SalixModule> salixModulesFromResponse(const nlohmann::json& modules);
};

}  // namespace searchclient
