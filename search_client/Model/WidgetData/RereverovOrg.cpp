/*
 * Builds organisations, each with its nested list of rereverovs, from a JSON array. An
 * organisation is parsed as a unit: its own fields first, then its nested entries in order. The
 * shared list parser reports an organisation that fails and goes on with the next.
 */
#include "search_client/Model/WidgetData/RereverovOrg.h"

#include <nlohmann/json.hpp>

#include "search_client/Model/JSONFieldReader.h"
#include "search_client/Model/WidgetData/WidgetDataListParser.h"

namespace searchclient {
namespace {

const WidgetDataListTexts kOrgTexts{"rereverov", "Error while parsing rereverov network data"};

}  // namespace

WidgetDataOutcome<RereverovOrg> RereverovOrg::fromDictionary(const nlohmann::json& dictionary) {
  const JSONFieldReader reader(dictionary);
  const auto id = reader.base10("org_id");
  if (!id) return WidgetDataErrorTypes::missingField("org_id");
  const auto name = reader.text("org_name");
  if (!name) return WidgetDataErrorTypes::missingField("org_name");
  const auto* info = reader.member("rereverov_info");
  // An absent list and one of the wrong shape give the same error, before any nested entry is
  // read.
  if (!info || !JSONFieldReader::isArrayOfTextMaps(*info))
    return WidgetDataErrorTypes::missingField("rereverov_info");
  RereverovOrg org{*id, *name, {}};
  for (const auto& rereverov : *info) {
    const JSONFieldReader moduleReader(rereverov);
    const auto moduleID = moduleReader.base10("rereverov_id");
    // Returning here discards the modules gathered so far. With three entries and a bad second
    // one, the third is not read, and the error names the nested key, not "rereverov_info".
    if (!moduleID) return WidgetDataErrorTypes::missingField("rereverov_id");
    const auto moduleName = moduleReader.text("display_name");
    if (!moduleName) return WidgetDataErrorTypes::missingField("display_name");
    org.rereverovModules.push_back({*moduleID, *moduleName});
  }
  return org;
}

std::vector<RereverovOrg> RereverovOrg::rereverovOrgsFromResponse(const nlohmann::json& orgs) {
  return WidgetDataListParser::itemsOf<RereverovOrg>(orgs, kOrgTexts, fromDictionary);
}

}  // namespace searchclient
