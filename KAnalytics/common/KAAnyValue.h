#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/foundation/PropertyValue.h"

namespace kanalytics {

// Any value the SDK may be asked to send as JSON: what JSON holds, and the dates, addresses,
// dictionaries keyed by other things than texts, and objects of other kinds that must be turned
// into JSON types first (KANetworkUtils::JSONSerializableObjectForObject).
class KAAnyValue {
 public:
  using Date = platform::PropertyValue::Date;
  struct URL {
    std::string absoluteString;
    bool operator==(const URL&) const = default;
  };
  // An object of another kind, known by its description text.
  struct Other {
    std::string description;
    bool operator==(const Other&) const = default;
  };
  using Array = std::vector<KAAnyValue>;
  // Entries in their own order; a key may be any value.
  using Dictionary = std::vector<std::pair<KAAnyValue, KAAnyValue>>;
  using Storage = std::variant<std::monostate, bool, std::int64_t, double, std::string, Date, URL, Other,
                               Array, Dictionary>;

  KAAnyValue() = default;
  KAAnyValue(std::nullptr_t) {}
  KAAnyValue(bool value) : storage_(value) {}
  KAAnyValue(std::int64_t value) : storage_(value) {}
  KAAnyValue(int value) : storage_(std::int64_t{value}) {}
  KAAnyValue(double value) : storage_(value) {}
  KAAnyValue(std::string value) : storage_(std::move(value)) {}
  KAAnyValue(const char* value) : storage_(std::string(value)) {}
  KAAnyValue(Date value) : storage_(value) {}
  KAAnyValue(URL value) : storage_(std::move(value)) {}
  KAAnyValue(Other value) : storage_(std::move(value)) {}
  KAAnyValue(Array value) : storage_(std::move(value)) {}
  KAAnyValue(Dictionary value) : storage_(std::move(value)) {}
  // Data, which JSON cannot hold, becomes an object known by its description.
  static KAAnyValue fromPropertyValue(const platform::PropertyValue& value);

  const Storage& storage() const { return storage_; }

  bool operator==(const KAAnyValue&) const = default;

 private:
  Storage storage_;
};

}  // namespace kanalytics
