#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "KAnalytics/common/Modal/SRSessionduration.h"

namespace kanalytics {

// A rule-book session condition: how many qualifying sessions must have ended.
class SRSession {
 public:
  // Raises SRConversionFailure for a key outside its table or a value it cannot hold.
  static SRSession fromJSONDictionary(const nlohmann::json& dictionary);
  // Raises SRConversionFailure when a nested list or record is missing.
  nlohmann::json JSONDictionary() const;
  static const std::map<std::string, std::string>& properties();

  std::int64_t hitcount = 0;
  std::optional<SRSessionduration> sessionduration;
};

}  // namespace kanalytics
