/*
 * Turns one criterion of the rule book into its fields and back to JSON. Reading checks the keys
 * first, then hands the nested conditions to their own classes; a failure raised in one of them
 * passes straight up and ends the reading of the whole criterion. Writing needs both lists and the
 * session to be present.
 */
#include "KAnalytics/common/Modal/SRCriterion.h"

#include "KAnalytics/common/Modal/SRJSONReading.h"

namespace kanalytics {

const std::map<std::string, std::string>& SRCriterion::properties() {
  static const std::map<std::string, std::string> table = {{"criteriaid", "criteriaid"},
                                                           {"criterianame", "criterianame"},
                                                           {"eventconf", "eventconf"},
                                                           {"screenconf", "screenconf"},
                                                           {"session", "session"}};
  return table;
}

SRCriterion SRCriterion::fromJSONDictionary(const nlohmann::json& dictionary) {
  SRJSONReading::checkKeys(dictionary, properties(), false);
  SRCriterion criterion;
  criterion.criteriaid = SRJSONReading::integer(dictionary, "criteriaid");
  criterion.criterianame = SRJSONReading::text(dictionary, "criterianame");
  criterion.eventconf =
      SRJSONReading::map<SREventconf>(dictionary, "eventconf", &SREventconf::fromJSONDictionary);
  criterion.screenconf =
      SRJSONReading::map<SRScreenconf>(dictionary, "screenconf", &SRScreenconf::fromJSONDictionary);
  // Only a missing key leaves the session empty. A null counts as present and raises in SRSession,
  // since it is not a JSON object.
  if (dictionary.contains("session")) criterion.session = SRSession::fromJSONDictionary(dictionary["session"]);
  return criterion;
}

nlohmann::json SRCriterion::JSONDictionary() const {
  // A criterion read from {} is accepted but cannot be written back.
  if (!session) throw SRConversionFailure("no \"session\" to write");
  return {{"criteriaid", criteriaid},
          {"criterianame", SRJSONReading::textJSON(criterianame)},
          {"eventconf", SRJSONReading::listJSON(eventconf, "eventconf")},
          {"screenconf", SRJSONReading::listJSON(screenconf, "screenconf")},
          {"session", session->JSONDictionary()}};
}

}  // namespace kanalytics
