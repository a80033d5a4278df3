#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Data.h"
#include "platform/foundation/PropertyValue.h"

namespace platform {

// XML property lists: a <plist> element holding one value made of string, integer, real,
// true/false, date ("YYYY-MM-DDTHH:MM:SSZ", UTC), data (Base64), array and dict elements.
class PropertyList {
 public:
  // Absent for anything that is not exactly such a document: malformed XML, no value, unknown
  // elements, text outside strings, bad numbers, dates or Base64, keys without values. Nothing is
  // fetched from the network and no entity is expanded.
  static std::optional<PropertyValue> parse(std::string_view bytes);
  static std::optional<PropertyValue> parse(const Data& bytes);
  static std::optional<PropertyValue> readFile(const std::filesystem::path& path);

  // Absent when the value has no property-list form: null anywhere, text that is not valid UTF-8
  // or holds characters XML cannot carry, a date that is not finite or outside years 0 to 9999,
  // nesting beyond PropertyValue::kMaxDepth. Dates keep whole seconds only.
  static std::optional<std::string> serialize(const PropertyValue& value);
  // Serializes and replaces the file atomically; false (and the old file untouched) on failure.
  static bool writeFile(const PropertyValue& value, const std::filesystem::path& path);
};

}  // namespace platform
