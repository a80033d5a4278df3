/*
 * Declares a network and the functions that build it from one JSON object or from an array.
 */
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "search_client/Model/WidgetData/WidgetDataErrorTypes.h"

namespace searchclient {

struct TriboNetwork {
  std::int64_t networkID = 0;
  std::string networkName;
  // Starts as false, not as absent, so code that tests only has_value() sees a flag even on a
  // default-built network.
  std::optional<bool> isDefault = false;

  static WidgetDataOutcome<TriboNetwork> fromDictionary(const nlohmann::json& dictionary);
  static std::vector<TriboNetwork> triboNetworksFromResponse(const nlohmann::json& networks);
};

}  // namespace searchclient
