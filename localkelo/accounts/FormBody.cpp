/*
 * Splits a form body into decoded names and values, cutting off one pair at each "&" until nothing
 * is left.
 */
#include "localkelo/accounts/FormBody.h"

#include "platform/foundation/PercentEncoding.h"

namespace localkelo {
namespace {

std::string decoded(std::string_view text) {
  return platform::PercentEncoding::decodeBytes(text).value_or(std::string(text));
}

}  // namespace

std::map<std::string, std::string> FormBody::parse(std::string_view body) {
  std::map<std::string, std::string> fields;
  while (!body.empty()) {
    const auto end = body.find('&');
    const std::string_view pair = body.substr(0, end);
    body = end == std::string_view::npos ? std::string_view() : body.substr(end + 1);
    if (pair.empty()) continue;
    const auto equals = pair.find('=');
    const std::string value =
        equals == std::string_view::npos ? std::string() : decoded(pair.substr(equals + 1));
    // Names are compared after decoding, and try_emplace() keeps the first value: "a=1&a=2&&b"
    // gives a as "1" and b as empty, the empty pair being skipped.
    fields.try_emplace(decoded(pair.substr(0, equals)), value);
  }
  return fields;
}

}  // namespace localkelo
