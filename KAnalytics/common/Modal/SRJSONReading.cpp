/*
 * Gives the rule-book records their common reading and writing steps. A record first runs
 * checkKeys, then fetches its fields by key; missing fields yield a default or nothing, and values
 * of the wrong kind raise SRConversionFailure.
 */
#include "KAnalytics/common/Modal/SRJSONReading.h"

#include "KAnalytics/common/KAJSONNumber.h"

namespace kanalytics {

void SRJSONReading::checkKeys(const nlohmann::json& object, const KeyTable& properties, bool ignoreUnknown) {
  // Must come before the early return: find on a non-object reports nothing found, so a record
  // given 5 would otherwise read as one with no fields set.
  if (!object.is_object()) throw SRConversionFailure("a rule-book record is not a JSON object");
  if (ignoreUnknown) return;
  for (const auto& [key, value] : object.items()) {
    if (!properties.contains(key)) throw SRConversionFailure("unknown key \"" + key + "\"");
  }
}

std::int64_t SRJSONReading::integer(const nlohmann::json& object, const std::string& key) {
  const auto found = object.find(key);
  if (found == object.end()) return 0;
  if (const auto number = KAJSONNumber::integerValue(*found)) return *number;
  // Reached only when integerValue gives no number: true reads as 1, false as 0.
  if (found->is_boolean()) return found->get<bool>() ? 1 : 0;
  throw SRConversionFailure("\"" + key + "\" is not an integer");
}

std::optional<std::string> SRJSONReading::text(const nlohmann::json& object, const std::string& key) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return std::nullopt;
  if (!found->is_string()) throw SRConversionFailure("\"" + key + "\" is not a text");
  return found->get<std::string>();
}

const nlohmann::json* SRJSONReading::listAt(const nlohmann::json& object, const std::string& key) {
  const auto found = object.find(key);
  if (found == object.end()) return nullptr;
  if (!found->is_array()) throw SRConversionFailure("\"" + key + "\" is not a list");
  // Points into the caller's JSON, so it holds only as long as that object lives unchanged.
  return &*found;
}

nlohmann::json SRJSONReading::textJSON(const std::optional<std::string>& value) {
  return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

nlohmann::json SRJSONReading::emptyList() { return nlohmann::json::array(); }

void SRJSONReading::append(nlohmann::json& list, nlohmann::json element) { list.push_back(std::move(element)); }

}  // namespace kanalytics
