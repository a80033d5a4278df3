#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/PropertyValue.h"

namespace kanalytics {

// Reads one key of an archived record; a missing or mistyped key reads as absent, 0 or NO.
class KACoderValues {
 public:
  using Dictionary = platform::PropertyValue::Dictionary;

  static std::optional<std::string> string(const Dictionary& coder, const std::string& key);
  static std::int64_t integer(const Dictionary& coder, const std::string& key);
  static bool boolean(const Dictionary& coder, const std::string& key);
  static std::optional<platform::PropertyValue> object(const Dictionary& coder, const std::string& key);
  static Dictionary dictionary(const Dictionary& coder, const std::string& key);
  // Stores the text only when there is one, so that a restore reads it back as absent.
  static void setString(Dictionary& coder, const std::string& key, const std::optional<std::string>& value);
};

}  // namespace kanalytics
