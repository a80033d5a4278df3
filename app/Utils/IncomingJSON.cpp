/*
 * Reads one member of a JSON value by key and checks its type before converting it. The keyed
 * readers share one lookup that gives null for a non-object or a missing key, so a missing member
 * and one of the wrong type end the same way. The object and list readers return pointers into the
 * caller's JSON, valid only while that JSON lives unchanged.
 */
#include "app/Utils/IncomingJSON.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace keyvant {
namespace {

const nlohmann::json* member(const nlohmann::json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(key);
  // A key whose value is JSON null is still found here; the callers' type checks turn it down.
  return found == object.end() ? nullptr : &*found;
}

}  // namespace

std::optional<std::string> IncomingJSON::string(const nlohmann::json& object, const char* key) {
  const auto* value = member(object, key);
  if (value == nullptr || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

std::string IncomingJSON::stringOrEmpty(const nlohmann::json& object, const char* key) {
  return string(object, key).value_or("");
}

std::optional<bool> IncomingJSON::boolean(const nlohmann::json& object, const char* key) {
  const auto* value = member(object, key);
  if (value == nullptr || !value->is_boolean()) return std::nullopt;
  return value->get<bool>();
}

std::optional<std::int64_t> IncomingJSON::integer(const nlohmann::json& object, const char* key) {
  const auto* value = member(object, key);
  if (value == nullptr) return std::nullopt;
  return integerValue(*value);
}

std::optional<double> IncomingJSON::number(const nlohmann::json& object, const char* key) {
  const auto* value = member(object, key);
  if (value == nullptr || !value->is_number()) return std::nullopt;
  // An integer beyond 2^53 may be rounded: 9007199254740993 reads as 9007199254740992.
  return value->get<double>();
}

const nlohmann::json* IncomingJSON::object(const nlohmann::json& object, const char* key) {
  const auto* value = member(object, key);
  return value != nullptr && value->is_object() ? value : nullptr;
}

const nlohmann::json* IncomingJSON::objectList(const nlohmann::json& object, const char* key) {
  const auto* value = member(object, key);
  if (value == nullptr || !value->is_array()) return nullptr;
  // An empty list passes and comes back as a list, not as null.
  const bool allObjects =
      std::all_of(value->begin(), value->end(), [](const auto& entry) { return entry.is_object(); });
  return allObjects ? value : nullptr;
}

std::optional<std::int64_t> IncomingJSON::integerValue(const nlohmann::json& value) {
  // The library counts unsigned numbers as integers too; they are kept out here for their own
  // range check, as 9223372036854775808 fits uint64_t but not int64_t.
  if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<std::int64_t>();
  if (value.is_number_unsigned()) {
    const auto unsignedValue = value.get<std::uint64_t>();
    if (unsignedValue > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      return std::nullopt;
    return static_cast<std::int64_t>(unsignedValue);
  }
  if (value.is_number_float()) {
    // 2^63 is the first double past the range; every double below it converts exactly.
    const double number = value.get<double>();
    // 3.0 gives 3 and 3.5 is refused. NaN fails the first test because it never equals itself, and
    // the infinities fail the range tests.
    if (std::trunc(number) != number || number < -9223372036854775808.0 || number >= 9223372036854775808.0) {
      return std::nullopt;
    }
    return static_cast<std::int64_t>(number);
  }
  return std::nullopt;
}

}  // namespace keyvant
