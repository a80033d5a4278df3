/*
 * Builds wikis from a JSON list, judging each entry on its own. An entry needs an identifier and a
 * name, checked in that order, so one lacking both is reported for "lorraid". The wiki type comes
 * from the caller.
 */
#include "search_client/Model/WidgetData/LorraPortal.h"

#include <nlohmann/json.hpp>

#include "search_client/Model/JSONFieldReader.h"
#include "search_client/Model/WidgetData/WidgetDataListParser.h"

namespace searchclient {
namespace {

// No text for duplicates, as fromDictionary does not compare identifiers: a wiki listed twice is
// built twice.
const WidgetDataListTexts kPortalTexts{"lorra", "Error while parsing lorra portal data"};

}  // namespace

WidgetDataOutcome<LorraPortal> LorraPortal::fromDictionary(const nlohmann::json& dictionary,
                                                           LorraPortalType wikiType) {
  const JSONFieldReader reader(dictionary);
  const auto id = reader.number("lorraid");
  if (!id) return WidgetDataErrorTypes::missingField("lorraid");
  const auto name = reader.text("lorraname");
  if (!name) return WidgetDataErrorTypes::missingField("lorraname");
  // The flag may be a boolean or a bit; without a usable one the wiki is not the default.
  return LorraPortal{*id, *name, reader.booleanOrBit("islanding").value_or(false), wikiType};
}

std::vector<LorraPortal> LorraPortal::lorraPortalsFromResponse(const nlohmann::json& wikis,
                                                               LorraPortalType wikiType) {
  return WidgetDataListParser::itemsOf<LorraPortal>(
      wikis, kPortalTexts,
      [wikiType](const nlohmann::json& object) { return fromDictionary(object, wikiType); });
}

}  // namespace searchclient
