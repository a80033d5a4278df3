#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <vector>

#include "search_client/Model/WidgetData/VaultoEdition.h"
#include "search_client/Model/WidgetData/VaultoTeam.h"

namespace searchclient {

struct VaultoWidgetData {
  VaultoEdition edition = VaultoEdition::team;
  std::vector<VaultoTeam> teams;

  // Absent without a text "edition". Tells nobody of a failure.
  static std::optional<VaultoWidgetData> vaultoWidgetDataFrom(const nlohmann::json& response);
};

}  // namespace searchclient
