/*
 * Turns the stored JSON of a saved search into a SavedSearchQueryState and puts its filters into
 * the order in which they are applied. read() checks the required fields first and then collects
 * the filters through savedEntry, which rests on the typed lookups savedText and savedInteger.
 * appliedOrder() works on copies, so the stored order in filters stays as it was read.
 */
#include "search_ui/Filters/SavedSearchQueryState.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/foundation/BoundedJSON.h"
#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/Constants/FilterConstants.h"

namespace searchkit {
namespace {

using nlohmann::json;
using Services = searchclient::KSClientServiceNameConstants;
using Keys = FilterConstants::Keys;
using Entry = SavedSearchQueryState::Entry;

// A missing key, a JSON null and a value of another type all give nullopt, so callers cannot tell
// them apart.
std::optional<std::string> savedText(const json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

std::optional<std::int64_t> savedInteger(const json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end()) return std::nullopt;
  // Tested first, because the JSON library also reports unsigned numbers as integers, and a plain
  // signed read would wrap large ones into negatives.
  if (found->is_number_unsigned()) {
    const auto value = found->get<std::uint64_t>();
    // 9223372036854775807 is accepted; 9223372036854775808 is refused.
    if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(value);
  }
  // Reached by negative integers; a fraction or a number such as 1.0 falls through to nullopt.
  if (found->is_number_integer()) return found->get<std::int64_t>();
  return std::nullopt;
}

std::optional<SavedSearchQueryState::Entry> savedEntry(const json& object) {
  auto type = savedText(object, "type");
  if (!type) return std::nullopt;
  SavedSearchQueryState::Entry entry{std::move(*type),
                                     {},
                                     savedText(object, "fromdate").value_or(""),
                                     savedText(object, "todate").value_or("")};
  if (const auto value = object.find("value"); value != object.end()) {
    auto converted = platform::PropertyValue::fromJson(*value);
    // A value that cannot be converted drops the whole entry, while a missing value keeps it.
    if (!converted) return std::nullopt;
    entry.value = std::move(*converted);
  }
  return entry;
}

// The service counts too: a wiki entry stored for the mail service is an ordinary one.
bool isPrimary(const Entry& entry, const std::string& service) {
  return (service == Services::Quillo && entry.type == Keys::QuilloFilterKeys::EMAIL_ID) ||
         (service == Services::Helpa && entry.type == Keys::HelpaFilterKeys::PORTALID) ||
         (service == Services::Lorra && entry.type == Keys::LorraFilterKeys::LORRAID);
}

// An entry naming an organisation key in its type or value.
bool isOrganisation(const Entry& entry) {
  const auto names = [](const std::string& text) {
    return text == Keys::LedgrFilterKeys::ORG_ID || text == Keys::billrFilterKeys::ORG_ID;
  };
  // The pointer is null for a value that is not a text, hence the check before it is dereferenced.
  const auto* value = entry.value.stringValue();
  return names(entry.type) || (value && names(*value));
}

}  // namespace

std::vector<Entry> SavedSearchQueryState::appliedOrder(const std::string& service) const {
  if (!filters) return {};
  std::optional<Entry> primary;
  std::vector<Entry> ordered;
  for (const auto& entry : *filters) {
    if (isPrimary(entry, service)) {
      // A later primary entry replaces an earlier one, which is then absent from the result: A,
      // P1, B, P2 becomes P2, A, B.
      primary = entry;
    } else {
      ordered.push_back(entry);
    }
  }
  // Must precede the partition, so that organisation entries end up before the primary one.
  if (primary) ordered.insert(ordered.begin(), std::move(*primary));
  std::stable_partition(ordered.begin(), ordered.end(), isOrganisation);
  const auto organisations = std::count_if(ordered.begin(), ordered.end(), isOrganisation);
  // The partition has moved the organisations to the front, so their count is also the length of
  // the part to reverse: O1, A, O2 becomes O1, O2, A and then O2, O1, A.
  std::reverse(ordered.begin(), ordered.begin() + organisations);
  return ordered;
}

std::optional<SavedSearchQueryState> SavedSearchQueryState::read(std::string_view text) {
  const auto parsed = platform::BoundedJSON::parse(text);
  if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
  auto query = savedText(parsed, "query");
  const auto mentioned = savedInteger(parsed, "mentioned_kuid");
  if (!query || !mentioned) return std::nullopt;
  SavedSearchQueryState state{std::move(*query), *mentioned, savedText(parsed, "mentioned_name"),
                              std::nullopt};
  const auto filters = parsed.find("filters");
  if (filters == parsed.end() || !filters->is_array()) return state;
  std::vector<Entry> entries;
  for (const auto& object : *filters) {
    // One element that is not an object discards the whole list, including entries already
    // collected, because they are still in the local vector. An object that savedEntry refuses is
    // merely skipped.
    if (!object.is_object()) return state;
    if (auto entry = savedEntry(object)) entries.push_back(std::move(*entry));
  }
  // An empty array gives a present but empty list, unlike a missing one.
  state.filters = std::move(entries);
  return state;
}

}  // namespace searchkit
