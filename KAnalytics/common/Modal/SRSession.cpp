/*
 * Reads and writes one session condition, whose duration is a nested record of its own.
 */
#include "KAnalytics/common/Modal/SRSession.h"

#include "KAnalytics/common/Modal/SRJSONReading.h"

namespace kanalytics {

const std::map<std::string, std::string>& SRSession::properties() {
  static const std::map<std::string, std::string> table = {{"hitcount", "hitcount"},
                                                           {"sessionduration", "sessionduration"}};
  return table;
}

SRSession SRSession::fromJSONDictionary(const nlohmann::json& dictionary) {
  SRJSONReading::checkKeys(dictionary, properties(), false);
  SRSession session;
  session.hitcount = SRJSONReading::integer(dictionary, "hitcount");
  // The const operator[] needs an existing key, hence the test. A null passes it and raises in
  // SRSessionduration.
  if (dictionary.contains("sessionduration"))
    session.sessionduration = SRSessionduration::fromJSONDictionary(dictionary["sessionduration"]);
  return session;
}

nlohmann::json SRSession::JSONDictionary() const {
  // Reading accepts {"hitcount": 3} alone, yet the record it gives raises here.
  if (!sessionduration) throw SRConversionFailure("no \"sessionduration\" to write");
  return {{"hitcount", hitcount}, {"sessionduration", sessionduration->JSONDictionary()}};
}

}  // namespace kanalytics
