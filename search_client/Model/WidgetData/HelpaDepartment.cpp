/*
 * Builds departments from a JSON list and marks the default one. An object needs an identifier and
 * a name; the default flag comes from comparing its identifier with the caller's, not from the
 * object itself.
 */
#include "search_client/Model/WidgetData/HelpaDepartment.h"

#include <nlohmann/json.hpp>

#include "search_client/Model/JSONFieldReader.h"
#include "search_client/Model/WidgetData/WidgetDataListParser.h"

namespace searchclient {
namespace {

// The third text, for duplicates, is left out because fromDictionary does not look for them: two
// objects with the same id both pass.
const WidgetDataListTexts kDepartmentTexts{"helpa", "Error while parsing helpa department data"};

}  // namespace

WidgetDataOutcome<HelpaDepartment> HelpaDepartment::fromDictionary(const nlohmann::json& dictionary,
                                                                   std::int64_t defaultDepartmentID) {
  const JSONFieldReader reader(dictionary);
  const auto id = reader.base10("id");
  if (!id) return WidgetDataErrorTypes::missingField("id");
  const auto name = reader.text("name");
  if (!name) return WidgetDataErrorTypes::missingField("name");
  return HelpaDepartment{*id, *name, *id == defaultDepartmentID};
}

std::vector<HelpaDepartment> HelpaDepartment::helpaDepartmentsFromResponse(const nlohmann::json& departments,
                                                                           std::int64_t defaultDepartmentID) {
  return WidgetDataListParser::itemsOf<HelpaDepartment>(
      departments, kDepartmentTexts,
      [&](const nlohmann::json& object) { return fromDictionary(object, defaultDepartmentID); });
}

}  // namespace searchclient
