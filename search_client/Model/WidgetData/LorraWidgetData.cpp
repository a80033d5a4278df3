/*
 * Gathers the wikis of nested lists into one vector, with the key of each inner list deciding the
 * type of its wikis.
 */
#include "search_client/Model/WidgetData/LorraWidgetData.h"

#include <nlohmann/json.hpp>

#include "search_client/Model/WidgetData/WidgetDataListParser.h"
#include "search_client/Model/WidgetData/WidgetResponseJSONKeys.h"

namespace searchclient {
namespace {

using LorraKeys = WidgetResponseJSONKeys::LorraWidgetData;

}  // namespace

LorraWidgetData LorraWidgetData::fromEntries(const nlohmann::json& entries) {
  // Indexed by keyIndex, so it must keep the order of the keys below: 0 is PersonalLorra, 1 is
  // SubscribedLorra.
  static constexpr LorraPortalType kTypes[] = {LorraPortalType::PERSONAL, LorraPortalType::SUBSCRIBED};
  LorraWidgetData data;
  WidgetDataListParser::forEachInnerList(
      entries, {LorraKeys::PersonalLorra, LorraKeys::SubscribedLorra},
      [&data](const nlohmann::json& wikis, std::size_t keyIndex) {
        auto portals = LorraPortal::lorraPortalsFromResponse(wikis, kTypes[keyIndex]);
        // Appended rather than assigned, since the callback may run for several lists.
        data.lorraPortals.insert(data.lorraPortals.end(), portals.begin(), portals.end());
      });
  return data;
}

}  // namespace searchclient
