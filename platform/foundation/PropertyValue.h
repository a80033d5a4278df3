#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/foundation/Data.h"

namespace platform {

// One value of a property list, a user-defaults entry or a keyed archive.
class PropertyValue {
 public:
  // A point in time as seconds since 1970-01-01 UTC.
  struct Date {
    double secondsSince1970 = 0;
    bool operator==(const Date&) const = default;
  };
  using Array = std::vector<PropertyValue>;
  using Dictionary = std::map<std::string, PropertyValue>;

  enum class Type { null, boolean, integer, real, string, data, date, array, dictionary };

  // The deepest nesting of arrays and dictionaries any reader accepts; writers refuse deeper
  // values so that everything written can be read back. It keeps recursion on outside input bounded.
  static constexpr int kMaxDepth = 200;

  PropertyValue() = default;
  PropertyValue(std::nullptr_t) {}
  PropertyValue(bool value) : storage_(value) {}
  PropertyValue(std::int64_t value) : storage_(value) {}
  // Any narrower integer; unsigned 64-bit values are left out because they may not fit.
  template <std::integral Integer>
  requires(!std::same_as<Integer, bool> && !std::same_as<Integer, std::int64_t> &&
           (std::is_signed_v<Integer> || sizeof(Integer) < sizeof(std::int64_t))) PropertyValue(Integer value)
      : storage_(static_cast<std::int64_t>(value)) {}
  PropertyValue(double value) : storage_(value) {}
  PropertyValue(std::string value) : storage_(std::move(value)) {}
  PropertyValue(std::string_view value) : storage_(std::string(value)) {}
  // Without it a string literal would become a bool.
  PropertyValue(const char* value) : storage_(std::string(value)) {}
  PropertyValue(Data value) : storage_(std::move(value)) {}
  PropertyValue(Date value) : storage_(value) {}
  PropertyValue(Array value) : storage_(std::move(value)) {}
  PropertyValue(Dictionary value) : storage_(std::move(value)) {}

  Type type() const { return static_cast<Type>(storage_.index()); }
  bool isNull() const { return type() == Type::null; }

  // Each accessor answers absent when the value holds another type.
  std::optional<bool> boolValue() const;
  std::optional<std::int64_t> integerValue() const;
  std::optional<double> doubleValue() const;
  std::optional<Date> dateValue() const;
  const std::string* stringValue() const { return std::get_if<std::string>(&storage_); }
  const Data* dataValue() const { return std::get_if<Data>(&storage_); }
  const Array* arrayValue() const { return std::get_if<Array>(&storage_); }
  const Dictionary* dictionaryValue() const { return std::get_if<Dictionary>(&storage_); }

  // The entry under `key` when this is a dictionary that has one.
  const PropertyValue* valueForKey(const std::string& key) const;

  // JSON has no data or date type, nor infinities or NaN: a value holding any of them anywhere
  // has no JSON form. Nor has a value nested beyond kMaxDepth.
  std::optional<nlohmann::json> toJson() const;
  // Absent for JSON binary values, unsigned numbers beyond the 64-bit signed range and nesting
  // beyond kMaxDepth.
  static std::optional<PropertyValue> fromJson(const nlohmann::json& json);

  bool operator==(const PropertyValue&) const;

 private:
  // The order follows Type.
  std::variant<std::monostate, bool, std::int64_t, double, std::string, Data, Date, Array, Dictionary>
      storage_;
};

}  // namespace platform
