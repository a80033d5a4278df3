#include "search_ui/Suggestions/SearchQueryDataUtil.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/BoundedJSON.h"
#include "platform/foundation/JSONText.h"
#include "search_ui/KeloSearchKit.h"

namespace searchkit {
namespace {

using nlohmann::json;

std::optional<std::string> textAt(const json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

// A number, or its decimal text as older saves wrote it.
std::optional<std::int64_t> kuidAt(const json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end()) return std::nullopt;
  if (found->is_number_integer()) return found->get<std::int64_t>();
  if (found->is_string()) return KeloSearchKit::kuidNumber(found->get<std::string>());
  return std::nullopt;
}

// The texts of an object; none when the entry is missing or no object.
std::optional<FilterData::ExtraInfo> textsAt(const json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_object()) return std::nullopt;
  FilterData::ExtraInfo texts;
  for (const auto& [name, value] : found->items()) {
    if (value.is_string()) texts.emplace(name, value.get<std::string>());
  }
  return texts;
}

}  // namespace

std::string SearchQueryDataUtil::getSearchQueryStateAsJSON(const SearchQueryState& searchQueryState) {
  json filters = json::object();
  for (const auto& [name, filter] : searchQueryState.filters) {
    json entry = {{"isSelected", filter.isSelected}, {"filterKey", filter.filterKey},
                  {"filterValue", filter.filterValue}};
    if (filter.extraInfo) entry["extraInfo"] = json(*filter.extraInfo);
    filters[name] = std::move(entry);
  }
  json state = {{"query", searchQueryState.searchQuery},
                {"mentioned_kuid", searchQueryState.mentionKUID},
                {"filters", std::move(filters)}};
  if (searchQueryState.mentionedUserName) state["mentioned_name"] = *searchQueryState.mentionedUserName;
  // Replaced rather than refused: a name may hold any bytes the host gave.
  return platform::JSONText::of(state);
}

std::optional<SearchQueryState> SearchQueryDataUtil::getSearchQueryStateFromJSON(const std::string& text) {
  const auto parsed = platform::BoundedJSON::parse(text);
  if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
  const auto query = textAt(parsed, "query");
  if (!query) return std::nullopt;
  SearchQueryState state(*query, kuidAt(parsed, "mentioned_kuid").value_or(-1), textAt(parsed, "mentioned_name"));
  const auto filters = parsed.find("filters");
  if (filters == parsed.end() || !filters->is_object()) return state;
  for (const auto& [name, entry] : filters->items()) {
    if (!entry.is_object()) continue;
    FilterData filter;
    const auto selected = entry.find("isSelected");
    filter.isSelected = selected != entry.end() && selected->is_boolean() && selected->get<bool>();
    filter.filterKey = textAt(entry, "filterKey").value_or("");
    filter.filterValue = textAt(entry, "filterValue").value_or("");
    filter.extraInfo = textsAt(entry, "extraInfo");
    state.addFilter(name, std::move(filter));
  }
  return state;
}

}  // namespace searchkit
