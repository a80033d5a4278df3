/*
 * Reads and writes one screen condition, with SRScreen converting each listed screen.
 */
#include "KAnalytics/common/Modal/SRScreenconf.h"

#include "KAnalytics/common/Modal/SRJSONReading.h"

namespace kanalytics {

const std::map<std::string, std::string>& SRScreenconf::properties() {
  static const std::map<std::string, std::string> table = {{"hitcount", "hitcount"}, {"screens", "screens"}};
  return table;
}

SRScreenconf SRScreenconf::fromJSONDictionary(const nlohmann::json& dictionary) {
  SRJSONReading::checkKeys(dictionary, properties(), false);
  SRScreenconf condition;
  condition.hitcount = SRJSONReading::integer(dictionary, "hitcount");
  // A missing list stays absent and an empty one stays empty. The difference matters when writing:
  // an empty list can be written, an absent one raises.
  condition.screens = SRJSONReading::map<SRScreen>(dictionary, "screens", &SRScreen::fromJSONDictionary);
  return condition;
}

nlohmann::json SRScreenconf::JSONDictionary() const {
  return {{"hitcount", hitcount}, {"screens", SRJSONReading::listJSON(screens, "screens")}};
}

}  // namespace kanalytics
