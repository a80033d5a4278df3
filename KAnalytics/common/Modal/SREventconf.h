#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "KAnalytics/common/Modal/SREvent.h"

namespace kanalytics {

// A rule-book event condition: each listed event must have been tracked hitcount times.
class SREventconf {
 public:
  // Raises SRConversionFailure for a key outside its table or a value it cannot hold.
  static SREventconf fromJSONDictionary(const nlohmann::json& dictionary);
  // Raises SRConversionFailure when a nested list or record is missing.
  nlohmann::json JSONDictionary() const;
  static const std::map<std::string, std::string>& properties();

  std::optional<std::vector<SREvent>> events;
  std::optional<std::string> group;
  std::int64_t hitcount = 0;
};

}  // namespace kanalytics
