#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace kanalytics {

// Which sessions count for a rule-book session condition: those longer than min seconds.
class SRSessionduration {
 public:
  // Raises SRConversionFailure for a key outside its table or a value it cannot hold.
  static SRSessionduration fromJSONDictionary(const nlohmann::json& dictionary);
  // Raises SRConversionFailure when a nested list or record is missing.
  nlohmann::json JSONDictionary() const;
  static const std::map<std::string, std::string>& properties();

  std::int64_t max = 0;
  std::int64_t min = 0;
};

}  // namespace kanalytics
