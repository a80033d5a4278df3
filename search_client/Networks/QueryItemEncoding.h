#pragma once

#include <string>

#include "platform/foundation/PropertyValue.h"

namespace searchclient {

// How request parameters are written into a URL query.
class QueryItemEncoding {
 public:
  // Null is written as the platform prints it.
  static constexpr const char* kNullText = "<null>";

  // A text unchanged, a number in decimal, a boolean as "true" or "false", null as kNullText, a list
  // or a dictionary as its JSON text.
  static std::string textForm(const platform::PropertyValue& value);
  // "name=value" pairs joined by "&". Everything outside the RFC 3986 unreserved characters is
  // percent-encoded, "+" too, so that no server reads a plus as a space.
  static std::string encodedQuery(const platform::PropertyValue::Dictionary& parameters);
};

}  // namespace searchclient
