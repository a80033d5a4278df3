#pragma once

#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "search_client/Model/WidgetData/LorraPortal.h"

namespace searchclient {

struct LorraWidgetData {
  std::vector<LorraPortal> lorraPortals;

  // Each entry's own wikis, then its subscribed ones; an inner list of another shape is skipped.
  static LorraWidgetData fromEntries(const nlohmann::json& entries);
};

}  // namespace searchclient
