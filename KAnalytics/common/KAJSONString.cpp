/*
 * Converts property values to JSON text and back, with an empty container standing in for a value
 * that cannot be converted. Both writers share one helper, which logs the reason and hands back
 * the fallback text they pass.
 */
#include "KAnalytics/common/KAJSONString.h"

#include <nlohmann/json.hpp>

#include "KAnalytics/Logger/KLogExtension.h"
#include "platform/foundation/BoundedJSON.h"

namespace kanalytics {
namespace {

std::string jsonText(const platform::PropertyValue& value, bool prettyPrint, const char* onFailure) {
  const auto json = value.toJson();
  try {
    // An indent of -1 makes dump write a single line. It throws on a string that is not valid
    // UTF-8.
    if (json) return json->dump(prettyPrint ? 2 : -1);
    KLogExtensionInternal(__FILE__, __LINE__, __func__, "error",
                          std::string(__func__) + ": error: a date, data or number JSON cannot hold");
  } catch (const nlohmann::json::exception& failure) {
    KLogExtensionInternal(__FILE__, __LINE__, __func__, "error", std::string(__func__) + ": error: " + failure.what());
  }
  return onFailure;
}

}  // namespace

std::string KAJSONString::ka_jsonStringWithPrettyPrint(const platform::PropertyValue::Dictionary& dictionary,
                                                       bool prettyPrint) {
  return jsonText(platform::PropertyValue(dictionary), prettyPrint, "{}");
}

std::string KAJSONString::ka_jsonStringWithPrettyPrint(const platform::PropertyValue::Array& array, bool prettyPrint) {
  return jsonText(platform::PropertyValue(array), prettyPrint, "[]");
}

platform::PropertyValue KAJSONString::ka_jsonify(const std::string& text) {
  const auto json = platform::BoundedJSON::parse(text);
  if (json.is_discarded()) return platform::PropertyValue::Array{};
  // JSON that parses but has no property value form also ends as the empty array, the same result
  // as for "[]".
  return platform::PropertyValue::fromJson(json).value_or(platform::PropertyValue::Array{});
}

}  // namespace kanalytics
