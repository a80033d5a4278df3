/*
 * Describes one wiki and declares parsers that tag it with the type the caller gives for the whole
 * list.
 */
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "search_client/Model/WidgetData/LorraPortalType.h"
#include "search_client/Model/WidgetData/WidgetDataErrorTypes.h"

namespace searchclient {

struct LorraPortal {
  std::int64_t wikiID = 0;
  std::string wikiName;
  bool isDefault = false;
  LorraPortalType wikiPortalType = LorraPortalType::PERSONAL;

  // Yields a missingField error when the identifier or name is unusable; a missing default flag is
  // no error.
  static WidgetDataOutcome<LorraPortal> fromDictionary(const nlohmann::json& dictionary,
                                                       LorraPortalType wikiType);
  static std::vector<LorraPortal> lorraPortalsFromResponse(const nlohmann::json& wikis,
                                                           LorraPortalType wikiType);
};

}  // namespace searchclient
