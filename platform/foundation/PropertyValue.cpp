/*
 * Gives typed access to a PropertyValue's storage and converts values to and from JSON. The typed
 * accessors here answer only when the stored type is exactly the one asked for, so an integer is
 * not offered as a double. Both conversions recurse with a depth count, refuse containers nested
 * beyond kMaxDepth, and give up the whole result as soon as one element has no counterpart.
 */
#include "platform/foundation/PropertyValue.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace platform {
namespace {

// The caller names T and Storage is deduced; the value is copied out, so it does not depend on the
// storage afterwards.
template <typename T, typename Storage>
std::optional<T> valueIf(const Storage& storage) {
  if (const T* value = std::get_if<T>(&storage)) return *value;
  return std::nullopt;
}

// A plain nullopt would convert into a JSON null inside the optional, so absence is spelled out.
const std::optional<nlohmann::json> kNoJson;

std::optional<nlohmann::json> jsonFrom(const PropertyValue& value, int depth) {
  switch (value.type()) {
    case PropertyValue::Type::null:
      // A JSON null that is present, unlike kNoJson, which says that there is no conversion.
      return nlohmann::json(nullptr);
    case PropertyValue::Type::boolean:
      return nlohmann::json(*value.boolValue());
    case PropertyValue::Type::integer:
      return nlohmann::json(*value.integerValue());
    case PropertyValue::Type::real:
      // JSON has no infinity or NaN, and nlohmann::json would write either as null, losing the
      // number silently.
      if (!std::isfinite(*value.doubleValue())) return kNoJson;
      return nlohmann::json(*value.doubleValue());
    case PropertyValue::Type::string:
      return nlohmann::json(*value.stringValue());
    case PropertyValue::Type::data:
    case PropertyValue::Type::date:
      return kNoJson;
    case PropertyValue::Type::array: {
      if (depth >= PropertyValue::kMaxDepth) return kNoJson;
      auto array = nlohmann::json::array();
      for (const auto& element : *value.arrayValue()) {
        auto json = jsonFrom(element, depth + 1);
        if (!json) return kNoJson;
        array.push_back(std::move(*json));
      }
      return array;
    }
    case PropertyValue::Type::dictionary: {
      if (depth >= PropertyValue::kMaxDepth) return kNoJson;
      auto object = nlohmann::json::object();
      for (const auto& [key, element] : *value.dictionaryValue()) {
        auto json = jsonFrom(element, depth + 1);
        if (!json) return kNoJson;
        object[key] = std::move(*json);
      }
      return object;
    }
  }
  return kNoJson;
}

std::optional<PropertyValue> propertyFrom(const nlohmann::json& json, int depth) {
  using Kind = nlohmann::json::value_t;
  switch (json.type()) {
    case Kind::null:
      return PropertyValue();
    case Kind::boolean:
      return PropertyValue(json.get<bool>());
    case Kind::number_integer:
      return PropertyValue(json.get<std::int64_t>());
    case Kind::number_unsigned: {
      // nlohmann::json parses non-negative integers as unsigned, so a plain 5 arrives here.
      // 9223372036854775807 still fits; one more is refused rather than wrapping to a negative
      // number.
      const auto number = json.get<std::uint64_t>();
      if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
      return PropertyValue(static_cast<std::int64_t>(number));
    }
    case Kind::number_float:
      // A number parsed from "1.0" is a float to nlohmann::json, so it becomes a real and not an
      // integer.
      return PropertyValue(json.get<double>());
    case Kind::string:
      return PropertyValue(json.get<std::string>());
    case Kind::array: {
      if (depth >= PropertyValue::kMaxDepth) return std::nullopt;
      PropertyValue::Array array;
      for (const auto& element : json) {
        auto value = propertyFrom(element, depth + 1);
        if (!value) return std::nullopt;
        array.push_back(std::move(*value));
      }
      return PropertyValue(std::move(array));
    }
    case Kind::object: {
      if (depth >= PropertyValue::kMaxDepth) return std::nullopt;
      PropertyValue::Dictionary dictionary;
      for (const auto& [key, element] : json.items()) {
        auto value = propertyFrom(element, depth + 1);
        if (!value) return std::nullopt;
        dictionary.emplace(key, std::move(*value));
      }
      return PropertyValue(std::move(dictionary));
    }
    case Kind::binary:
    // Neither comes from valid JSON text: binary values arise from formats such as CBOR, and
    // discarded marks a failed parse.
    case Kind::discarded:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

std::optional<bool> PropertyValue::boolValue() const { return valueIf<bool>(storage_); }

std::optional<std::int64_t> PropertyValue::integerValue() const { return valueIf<std::int64_t>(storage_); }

std::optional<double> PropertyValue::doubleValue() const { return valueIf<double>(storage_); }

std::optional<PropertyValue::Date> PropertyValue::dateValue() const { return valueIf<Date>(storage_); }

// Null both when this is not a dictionary and when the key is missing. The pointer refers to the
// entry itself, so it is good only while that entry exists.
const PropertyValue* PropertyValue::valueForKey(const std::string& key) const {
  const Dictionary* dictionary = dictionaryValue();
  if (dictionary == nullptr) return nullptr;
  auto found = dictionary->find(key);
  return found == dictionary->end() ? nullptr : &found->second;
}

std::optional<nlohmann::json> PropertyValue::toJson() const { return jsonFrom(*this, 0); }

std::optional<PropertyValue> PropertyValue::fromJson(const nlohmann::json& json) {
  return propertyFrom(json, 0);
}

// Values of different types are unequal even when their numbers agree: integer 1 is not real 1.0.
// A real NaN is not equal even to itself.
bool PropertyValue::operator==(const PropertyValue& other) const { return storage_ == other.storage_; }

}  // namespace platform
