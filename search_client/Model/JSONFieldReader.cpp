/*
 * Looks up members of a JSON object by key and tells the caller, mostly by an empty result, when a
 * member is missing or has another type. The lookups start from find, with findText adding the
 * test for a text, and the typed readers differ in what they refuse beyond that. The static checks
 * judge a whole value instead; the attachment and comment lists run one before looping over their
 * entries.
 */
#include "search_client/Model/JSONFieldReader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "search_client/Utils/Base10Integer.h"
#include "search_client/Utils/HTMLEntityDecoder.h"

namespace searchclient {
namespace {

// 2^63 is exact in a double; every double below it and at or above -2^63 fits in 64 bits.
constexpr double kInt64Bound = 9223372036854775808.0;

// Gives a value only when it survives unchanged as a signed 64-bit integer: 3.0 gives 3, while
// 3.5, the text "3" and 9223372036854775808 give none.
std::optional<std::int64_t> exactInt64(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::number_integer:
      return value.get<std::int64_t>();
    // The library parses non-negative integers as unsigned, so an ordinary 5 arrives here.
    case nlohmann::json::value_t::number_unsigned: {
      const auto unsignedValue = value.get<std::uint64_t>();
      if (unsignedValue > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return {};
      return static_cast<std::int64_t>(unsignedValue);
    }
    case nlohmann::json::value_t::number_float: {
      const auto floating = value.get<double>();
      // The upper bound is excluded and the lower one included, since -2^63 fits and 2^63 does
      // not. Casting a double that is out of range is undefined, so these tests must come before
      // the cast.
      if (!std::isfinite(floating) || std::trunc(floating) != floating || floating < -kInt64Bound ||
          floating >= kInt64Bound)
        return {};
      return static_cast<std::int64_t>(floating);
    }
    default:
      return {};
  }
}

}  // namespace

JSONFieldReader::JSONFieldReader(const nlohmann::json& dictionary) : dictionary_(dictionary) {}

const nlohmann::json* JSONFieldReader::find(const char* key) const {
  // A reader over null, an array or a plain value finds nothing, which lets callers build one
  // without checking first.
  if (!dictionary_.is_object()) return nullptr;
  const auto member = dictionary_.find(key);
  return member == dictionary_.end() ? nullptr : &*member;
}

const std::string* JSONFieldReader::findText(const char* key) const {
  const auto* member = find(key);
  return member && member->is_string() ? member->get_ptr<const std::string*>() : nullptr;
}

// A member whose value is JSON null counts as present.
bool JSONFieldReader::has(const char* key) const { return find(key) != nullptr; }

std::optional<std::string> JSONFieldReader::firstMissing(std::initializer_list<const char*> keys) const {
  for (const char* key : keys) {
    if (!has(key)) return key;
  }
  return std::nullopt;
}

// Stricter than firstMissing: a key that holds null or a number is reported here too. Both return
// the first such key in the order given.
std::optional<std::string> JSONFieldReader::firstMissingText(std::initializer_list<const char*> keys) const {
  for (const char* key : keys) {
    if (!findText(key)) return key;
  }
  return std::nullopt;
}

std::optional<std::string> JSONFieldReader::text(const char* key) const {
  const auto* value = findText(key);
  return value ? std::optional<std::string>(*value) : std::nullopt;
}

std::string JSONFieldReader::textOr(const char* key, const std::string& fallback) const {
  const auto* value = findText(key);
  return value ? *value : fallback;
}

std::optional<std::string> JSONFieldReader::nonEmptyText(const char* key) const {
  const auto* value = findText(key);
  return value && !value->empty() ? std::optional<std::string>(*value) : std::nullopt;
}

// Refuses only the exact text "null" among texts; an empty text passes, and a JSON null is no text
// to begin with.
std::optional<std::string> JSONFieldReader::notNullText(const char* key) const {
  const auto* value = findText(key);
  return value && *value != "null" ? std::optional<std::string>(*value) : std::nullopt;
}

std::optional<std::string> JSONFieldReader::nonEmptyNotNullText(const char* key) const {
  const auto* value = findText(key);
  return value && !value->empty() && *value != "null" ? std::optional<std::string>(*value) : std::nullopt;
}

std::optional<std::string> JSONFieldReader::decodedText(const char* key) const {
  const auto* value = findText(key);
  if (!value || value->empty()) return std::nullopt;
  return HTMLEntityDecoder::decodedHTMLEntities(*value);
}

std::optional<std::int64_t> JSONFieldReader::base10(const char* key) const {
  const auto* value = findText(key);
  return value ? Base10Integer::parse(*value) : std::nullopt;
}

// Takes JSON numbers only: 12 gives 12 and the text "12" gives none, the reverse of base10.
std::optional<std::int64_t> JSONFieldReader::number(const char* key) const {
  const auto* value = find(key);
  return value ? exactInt64(*value) : std::nullopt;
}

std::optional<bool> JSONFieldReader::boolean(const char* key) const {
  const auto* value = find(key);
  return value && value->is_boolean() ? std::optional<bool>(value->get<bool>()) : std::nullopt;
}

std::optional<bool> JSONFieldReader::booleanOrBit(const char* key) const {
  // This tests whether a boolean is there, not its value, so a JSON false returns at once.
  if (auto flag = boolean(key)) return flag;
  const auto bit = number(key);
  // An empty bit equals neither 0 nor 1, so it is dereferenced only when it holds a value.
  if (bit == 0 || bit == 1) return *bit == 1;
  return std::nullopt;
}

bool JSONFieldReader::isTrueText(const char* key) const {
  const auto* value = findText(key);
  return value && *value == "true";
}

const nlohmann::json* JSONFieldReader::object(const char* key) const {
  const auto* value = find(key);
  return value && value->is_object() ? value : nullptr;
}

std::optional<JSONFieldReader::TextMap> JSONFieldReader::textMap(const char* key) const {
  const auto* value = find(key);
  return value ? asTextMap(*value) : std::nullopt;
}

std::optional<JSONFieldReader::TextMap> JSONFieldReader::asTextMap(const nlohmann::json& value) {
  if (!value.is_object()) return std::nullopt;
  TextMap texts;
  for (const auto& [name, member] : value.items()) {
    // One member that is not a text refuses the whole object, so a caller never gets part of it.
    if (!member.is_string()) return std::nullopt;
    texts.emplace(name, member.get<std::string>());
  }
  return texts;
}

bool JSONFieldReader::isArrayOfTexts(const nlohmann::json& value) {
  return value.is_array() &&
         std::all_of(value.begin(), value.end(), [](const auto& element) { return element.is_string(); });
}

bool JSONFieldReader::isArrayOfObjects(const nlohmann::json& value) {
  return value.is_array() &&
         std::all_of(value.begin(), value.end(), [](const auto& element) { return element.is_object(); });
}

// An empty list passes, and so does an entry with no members, since all_of holds over an empty
// range.
bool JSONFieldReader::isArrayOfTextMaps(const nlohmann::json& value) {
  return value.is_array() && std::all_of(value.begin(), value.end(), [](const auto& element) {
           return element.is_object() && std::all_of(element.begin(), element.end(),
                                                     [](const auto& member) { return member.is_string(); });
         });
}

}  // namespace searchclient
