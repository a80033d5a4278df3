#include "search_client/Model/WidgetData/LorraWidgetData.h"

#include <nlohmann/json.hpp>

#include "search_client/Model/JSONFieldReader.h"
#include "search_client/Model/WidgetData/WidgetDataListParser.h"
#include "search_client/Model/WidgetData/WidgetResponseJSONKeys.h"

namespace searchclient {
namespace {

using LorraKeys = WidgetResponseJSONKeys::LorraWidgetData;

const WidgetDataListTexts kPortalTexts{"lorra", "Error while parsing lorra portal data"};

}  // namespace

WidgetDataOutcome<LorraPortal> LorraPortal::fromDictionary(const nlohmann::json& dictionary,
                                                           LorraPortalType wikiType) {
  const JSONFieldReader reader(dictionary);
  const auto id = reader.number("lorraid");
  if (!id) return WidgetDataErrorTypes::missingField("lorraid");
  const auto name = reader.text("lorraname");
  if (!name) return WidgetDataErrorTypes::missingField("lorraname");
  return LorraPortal{*id, *name, reader.booleanOrBit("islanding").value_or(false), wikiType};
}

std::vector<LorraPortal> LorraPortal::lorraPortalsFromResponse(const nlohmann::json& wikis,
                                                               LorraPortalType wikiType) {
  return WidgetDataListParser::itemsOf<LorraPortal>(
      wikis, kPortalTexts,
      [wikiType](const nlohmann::json& object) { return fromDictionary(object, wikiType); });
}

LorraWidgetData LorraWidgetData::fromEntries(const nlohmann::json& entries) {
  static constexpr LorraPortalType kTypes[] = {LorraPortalType::PERSONAL, LorraPortalType::SUBSCRIBED};
  LorraWidgetData data;
  WidgetDataListParser::forEachInnerList(
      entries, {LorraKeys::PersonalLorra, LorraKeys::SubscribedLorra},
      [&data](const nlohmann::json& wikis, std::size_t keyIndex) {
        auto portals = LorraPortal::lorraPortalsFromResponse(wikis, kTypes[keyIndex]);
        data.lorraPortals.insert(data.lorraPortals.end(), portals.begin(), portals.end());
      });
  return data;
}

}  // namespace searchclient
