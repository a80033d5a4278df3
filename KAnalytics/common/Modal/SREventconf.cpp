/*
 * Reads and writes one event condition, leaving the events themselves to SREvent. The keys here
 * are held to the table, while SREvent passes over extra ones in its own records.
 */
#include "KAnalytics/common/Modal/SREventconf.h"

#include "KAnalytics/common/Modal/SRJSONReading.h"

namespace kanalytics {

const std::map<std::string, std::string>& SREventconf::properties() {
  static const std::map<std::string, std::string> table = {
      {"events", "events"}, {"group", "group"}, {"hitcount", "hitcount"}};
  return table;
}

SREventconf SREventconf::fromJSONDictionary(const nlohmann::json& dictionary) {
  SRJSONReading::checkKeys(dictionary, properties(), false);
  SREventconf condition;
  // One event that raises ends the reading of the whole condition; no partial list is kept.
  condition.events = SRJSONReading::map<SREvent>(dictionary, "events", &SREvent::fromJSONDictionary);
  condition.group = SRJSONReading::text(dictionary, "group");
  condition.hitcount = SRJSONReading::integer(dictionary, "hitcount");
  return condition;
}

nlohmann::json SREventconf::JSONDictionary() const {
  return {{"events", SRJSONReading::listJSON(events, "events")},
          {"group", SRJSONReading::textJSON(group)},
          {"hitcount", hitcount}};
}

}  // namespace kanalytics
