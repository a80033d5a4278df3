#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "search_client/Model/WidgetData/WidgetDataErrorTypes.h"

namespace searchclient {

enum class LorraPortalType { PERSONAL, SUBSCRIBED };

// A wiki of the user's own or one the user subscribes to.
struct LorraPortal {
  std::int64_t wikiID = 0;
  std::string wikiName;
  bool isDefault = false;
  LorraPortalType wikiPortalType = LorraPortalType::PERSONAL;

  static WidgetDataOutcome<LorraPortal> fromDictionary(const nlohmann::json& dictionary,
                                                       LorraPortalType wikiType);
  static std::vector<LorraPortal> lorraPortalsFromResponse(const nlohmann::json& wikis,
                                                           LorraPortalType wikiType);
};

struct LorraWidgetData {
  std::vector<LorraPortal> lorraPortals;

  // Each entry's own wikis, then its subscribed ones; an inner list of another shape is skipped.
  static LorraWidgetData fromEntries(const nlohmann::json& entries);
};

}  // namespace searchclient
