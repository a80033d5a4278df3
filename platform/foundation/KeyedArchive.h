#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/foundation/Data.h"
#include "platform/foundation/PropertyValue.h"

namespace platform {

// Turns a value (lists and maps of texts, numbers, data, dates and null) into bytes in a
// versioned, self-describing encoding of our own.
class KeyedArchiver {
 public:
  // Absent when the value nests deeper than PropertyValue::kMaxDepth or one text, data or list
  // is too long for the encoding: nothing is written that could not be read back.
  static std::optional<Data> archivedData(const PropertyValue& rootObject);
};

// Reads what KeyedArchiver wrote. The bytes may come from anywhere (a file, another process), so
// any malformed, truncated or oversized input answers absent.
class KeyedUnarchiver {
 public:
  static std::optional<PropertyValue> unarchive(std::span<const std::uint8_t> bytes);
  // Also absent when the root value is not of the expected type.
  static std::optional<PropertyValue> unarchive(std::span<const std::uint8_t> bytes,
                                                PropertyValue::Type expected);
};

}  // namespace platform
