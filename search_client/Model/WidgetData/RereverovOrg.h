/*
 * Declares an organisation with its nested rereverovs and the functions that build it from JSON.
 */
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "search_client/Model/WidgetData/RereverovModule.h"
#include "search_client/Model/WidgetData/WidgetDataErrorTypes.h"

namespace searchclient {

struct RereverovOrg {
  std::int64_t orgId = 0;
  std::string orgName;
  // Kept in the order of the reply's nested list.
  std::vector<RereverovModule> rereverovModules;

  // A bad rereverov fails the whole organisation.
  static WidgetDataOutcome<RereverovOrg> fromDictionary(const nlohmann::json& dictionary);
  // An organisation that fails is left out and reported; the others keep their order.
  static std::vector<RereverovOrg> rereverovOrgsFromResponse(const nlohmann::json& orgs);
};

}  // namespace searchclient
