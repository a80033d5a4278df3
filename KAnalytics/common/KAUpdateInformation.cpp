/*
 * Reads the server's update information leniently, so that a missing or oddly typed value becomes
 * a default instead of an error. fromAnswer() unwraps the JSON text inside an answer, and the
 * other readers find their value through member(), which yields null for whatever is not there.
 */
#include "KAnalytics/common/KAUpdateInformation.h"

#include <nlohmann/json.hpp>

#include "KAnalytics/common/KADecimalText.h"
#include "KAnalytics/common/KAJSONNumber.h"
#include "platform/foundation/BoundedJSON.h"
#include "platform/foundation/JSONText.h"

namespace kanalytics {

std::optional<nlohmann::json> KAUpdateInformation::fromAnswer(const nlohmann::json& answer) {
  const auto& result = member(answer, "result");
  if (!result.is_string()) return std::nullopt;
  auto information = platform::BoundedJSON::parse(result.get_ref<const std::string&>());
  // A list or a bare value is refused too, since the readers below look for keys.
  if (!information.is_object()) return std::nullopt;
  return information;
}

const nlohmann::json& KAUpdateInformation::member(const nlohmann::json& object, const char* key) {
  // Returned by reference for any missing member, so it must outlive the call. A found member
  // belongs to `object`, which must therefore outlive the result.
  static const nlohmann::json none;
  if (!object.is_object()) return none;
  const auto found = object.find(key);
  return found == object.end() ? none : *found;
}

std::int64_t KAUpdateInformation::integer(const nlohmann::json& object, const char* key) {
  const auto& value = member(object, key);
  if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
  if (value.is_string()) return KADecimalText::parse(value.get_ref<const std::string&>()).value_or(0);
  return KAJSONNumber::integerValue(value).value_or(0);
}

bool KAUpdateInformation::flag(const nlohmann::json& object, const char* key) {
  const auto& value = member(object, key);
  // The two words match only in this exact case; other texts count by their number, so "1" is
  // true.
  if (value.is_string()) return value == "true" || value == "YES" || integer(object, key) != 0;
  return integer(object, key) != 0;
}

std::string KAUpdateInformation::text(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  // A value built by the host may hold text that is not UTF-8: it is shown replaced, not refused.
  return value.is_null() ? "" : platform::JSONText::of(value);
}

std::string KAUpdateInformation::storeUrl(const nlohmann::json& updateDetails) {
  const auto url = text(member(updateDetails, "storeurl"));
  const auto first = url.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  // For "  a b " first is 2 and the last kept character is at 4, so 3 characters remain: "a b".
  return url.substr(first, url.find_last_not_of(" \t") - first + 1);
}

}  // namespace kanalytics
