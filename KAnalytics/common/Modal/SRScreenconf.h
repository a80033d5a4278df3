#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "KAnalytics/common/Modal/SRScreen.h"

namespace kanalytics {

// A rule-book screen condition: each listed screen must have been shown hitcount times.
class SRScreenconf {
 public:
  // Raises SRConversionFailure for a key outside its table or a value it cannot hold.
  static SRScreenconf fromJSONDictionary(const nlohmann::json& dictionary);
  // Raises SRConversionFailure when a nested list or record is missing.
  nlohmann::json JSONDictionary() const;
  static const std::map<std::string, std::string>& properties();

  std::int64_t hitcount = 0;
  std::optional<std::vector<SRScreen>> screens;
};

}  // namespace kanalytics
