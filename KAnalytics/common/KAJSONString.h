#pragma once

#include <string>

#include "platform/foundation/PropertyValue.h"

namespace kanalytics {

// JSON text from the SDK's dictionaries and arrays, and back.
class KAJSONString {
 public:
  // Indented with `prettyPrint`, else compact; "{}" (an array: "[]") for a value JSON cannot hold.
  static std::string ka_jsonStringWithPrettyPrint(const platform::PropertyValue::Dictionary& dictionary,
                                                  bool prettyPrint);
  static std::string ka_jsonStringWithPrettyPrint(const platform::PropertyValue::Array& array, bool prettyPrint);
  // The value the text holds; an empty array for a text that is not JSON.
  static platform::PropertyValue ka_jsonify(const std::string& text);
};

}  // namespace kanalytics
