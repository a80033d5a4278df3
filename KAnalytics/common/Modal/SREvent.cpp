/*
 * Reads one event out of JSON and writes it back. Missing numbers become 0 and a missing name
 * stays absent, so writing never raises for want of a field.
 */
#include "KAnalytics/common/Modal/SREvent.h"

#include "KAnalytics/common/Modal/SRJSONReading.h"

namespace kanalytics {

const std::map<std::string, std::string>& SREvent::properties() {
  static const std::map<std::string, std::string> table = {
      {"eventstatus", "eventstatus"}, {"id", "identifier"}, {"name", "name"}};
  return table;
}

SREvent SREvent::fromJSONDictionary(const nlohmann::json& dictionary) {
  // Extra keys are dropped: {"id": 7, "colour": 1} gives identifier 7 and eventstatus 0, and
  // colour is gone when the event is written.
  SRJSONReading::checkKeys(dictionary, properties(), true);
  SREvent event;
  event.eventstatus = SRJSONReading::integer(dictionary, "eventstatus");
  event.identifier = SRJSONReading::integer(dictionary, "id");
  event.name = SRJSONReading::text(dictionary, "name");
  return event;
}

nlohmann::json SREvent::JSONDictionary() const {
  return {{"eventstatus", eventstatus}, {"id", identifier}, {"name", SRJSONReading::textJSON(name)}};
}

}  // namespace kanalytics
