#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace kanalytics {

// One event of a rule-book event condition; keys outside its table are ignored.
class SREvent {
 public:
  // Raises SRConversionFailure for a value it cannot hold.
  static SREvent fromJSONDictionary(const nlohmann::json& dictionary);
  nlohmann::json JSONDictionary() const;
  static const std::map<std::string, std::string>& properties();

  std::int64_t eventstatus = 0;
  std::int64_t identifier = 0;
  std::optional<std::string> name;
};

}  // namespace kanalytics
