#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "search_client/Model/WidgetData/WidgetDataErrorTypes.h"

namespace searchclient {

// A mail label.
struct QuilloTag {
  std::int64_t tagID = 0;
  std::string tagName;
  std::string tagColorCode;

  bool operator==(const QuilloTag&) const = default;

  static WidgetDataOutcome<QuilloTag> fromDictionary(const nlohmann::json& dictionary);
  // The labels built, in order; a bad one is logged only. Anything but an array of objects with
  // text values gives none.
  static std::vector<QuilloTag> quilloTagsFromResponse(const nlohmann::json& labels);
};

}  // namespace searchclient
