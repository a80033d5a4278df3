/*
 * Reads and writes the two bounds of a session's length. A missing bound becomes 0 and is written
 * out as 0, so {"min": 30} comes back as {"max": 0, "min": 30}.
 */
#include "KAnalytics/common/Modal/SRSessionduration.h"

#include "KAnalytics/common/Modal/SRJSONReading.h"

namespace kanalytics {

const std::map<std::string, std::string>& SRSessionduration::properties() {
  static const std::map<std::string, std::string> table = {{"max", "max"}, {"min", "min"}};
  return table;
}

SRSessionduration SRSessionduration::fromJSONDictionary(const nlohmann::json& dictionary) {
  SRJSONReading::checkKeys(dictionary, properties(), false);
  SRSessionduration duration;
  duration.max = SRJSONReading::integer(dictionary, "max");
  duration.min = SRJSONReading::integer(dictionary, "min");
  return duration;
}

nlohmann::json SRSessionduration::JSONDictionary() const { return {{"max", max}, {"min", min}}; }

}  // namespace kanalytics
