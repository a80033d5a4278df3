/*
 * Reads and writes one screen; its key "id" fills the field identifier.
 */
#include "KAnalytics/common/Modal/SRScreen.h"

#include "KAnalytics/common/Modal/SRJSONReading.h"

namespace kanalytics {

const std::map<std::string, std::string>& SRScreen::properties() {
  static const std::map<std::string, std::string> table = {{"id", "identifier"}, {"name", "name"}};
  return table;
}

SRScreen SRScreen::fromJSONDictionary(const nlohmann::json& dictionary) {
  // Keys outside the table are passed over and so lost on writing, but a value that is no JSON
  // object still raises.
  SRJSONReading::checkKeys(dictionary, properties(), true);
  SRScreen screen;
  screen.identifier = SRJSONReading::integer(dictionary, "id");
  screen.name = SRJSONReading::text(dictionary, "name");
  return screen;
}

nlohmann::json SRScreen::JSONDictionary() const {
  return {{"id", identifier}, {"name", SRJSONReading::textJSON(name)}};
}

}  // namespace kanalytics
