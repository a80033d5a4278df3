/*
 * Writes request parameters as a URL query. Each value first becomes plain text through textForm;
 * then name and text are percent-encoded separately, so an "&" or "=" inside them cannot be taken
 * for a separator.
 */
#include "search_client/Networks/QueryItemEncoding.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/CharacterSet.h"
#include "platform/foundation/JSONText.h"
#include "platform/foundation/PercentEncoding.h"
#include "search_client/Utils/DecimalText.h"

namespace searchclient {
namespace {

const platform::CharacterSet& unreservedCharacters() {
  static const platform::CharacterSet set = platform::CharacterSet::alphanumerics().adding("-._~");
  return set;
}

}  // namespace

std::string QueryItemEncoding::textForm(const platform::PropertyValue& value) {
  using Type = platform::PropertyValue::Type;
  switch (value.type()) {
    case Type::null:
      return kNullText;
    case Type::boolean:
      return *value.boolValue() ? "true" : "false";
    case Type::integer:
      return std::to_string(*value.integerValue());
    case Type::real:
      return DecimalText::of(*value.doubleValue());
    case Type::string:
      return *value.stringValue();
    default:
      break;
  }
  // Types without a case of their own end up here. A value that has no JSON form becomes empty
  // text, so its parameter is still sent, as "name=".
  const auto json = value.toJson();
  return json ? platform::JSONText::of(*json) : std::string();
}

std::string QueryItemEncoding::encodedQuery(const platform::PropertyValue::Dictionary& parameters) {
  std::string query;
  // Pairs follow the dictionary's own iteration order. A parameter q with the text "a b&c" becomes
  // "q=a%20b%26c".
  for (const auto& [name, value] : parameters) {
    if (!query.empty()) query += '&';
    query += platform::PercentEncoding::encode(name, unreservedCharacters());
    query += '=';
    query += platform::PercentEncoding::encode(textForm(value), unreservedCharacters());
  }
  return query;
}

}  // namespace searchclient
