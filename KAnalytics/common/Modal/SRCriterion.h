#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "KAnalytics/common/Modal/SREventconf.h"
#include "KAnalytics/common/Modal/SRScreenconf.h"
#include "KAnalytics/common/Modal/SRSession.h"

namespace kanalytics {

// One criterion of the rule book: every condition with a non-zero count must hold.
class SRCriterion {
 public:
  // Raises SRConversionFailure for a key outside its table or a value it cannot hold.
  static SRCriterion fromJSONDictionary(const nlohmann::json& dictionary);
  // Raises SRConversionFailure when a nested list or record is missing.
  nlohmann::json JSONDictionary() const;
  static const std::map<std::string, std::string>& properties();

  std::int64_t criteriaid = 0;
  std::optional<std::string> criterianame;
  std::optional<std::vector<SREventconf>> eventconf;
  std::optional<std::vector<SRScreenconf>> screenconf;
  std::optional<SRSession> session;
};

}  // namespace kanalytics
