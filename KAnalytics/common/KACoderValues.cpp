/*
 * Looks up single keys in an archived record and gives a neutral value when the key is missing or
 * holds another type, so a caller can restore a damaged or older record without checks of its own.
 */
#include "KAnalytics/common/KACoderValues.h"

namespace kanalytics {

std::optional<std::string> KACoderValues::string(const Dictionary& coder, const std::string& key) {
  const auto found = coder.find(key);
  if (found == coder.end() || !found->second.stringValue()) return std::nullopt;
  return *found->second.stringValue();
}

std::int64_t KACoderValues::integer(const Dictionary& coder, const std::string& key) {
  const auto found = coder.find(key);
  return found == coder.end() ? 0 : found->second.integerValue().value_or(0);
}

bool KACoderValues::boolean(const Dictionary& coder, const std::string& key) {
  const auto found = coder.find(key);
  return found != coder.end() && found->second.boolValue().value_or(false);
}

std::optional<platform::PropertyValue> KACoderValues::object(const Dictionary& coder,
                                                             const std::string& key) {
  const auto found = coder.find(key);
  // A stored null counts as absent too, so a caller never receives a null value.
  if (found == coder.end() || found->second.isNull()) return std::nullopt;
  return found->second;
}

KACoderValues::Dictionary KACoderValues::dictionary(const Dictionary& coder, const std::string& key) {
  const auto found = coder.find(key);
  if (found == coder.end() || !found->second.dictionaryValue()) return {};
  // Returns a copy, so changing it leaves the record untouched.
  return *found->second.dictionaryValue();
}

void KACoderValues::setString(Dictionary& coder, const std::string& key,
                              const std::optional<std::string>& value) {
  // An absent value writes nothing, but it does not remove an entry already stored under the key.
  if (value) coder[key] = *value;
}

}  // namespace kanalytics
