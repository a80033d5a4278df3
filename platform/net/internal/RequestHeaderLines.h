#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/net/HTTPHeaderFields.h"

namespace platform::net {

// The header lines that make the transport send exactly the caller's fields: none of its own
// defaults (Accept, Content-Type, Expect), and no caller Content-Length, since the body's real
// length is always sent.
class RequestHeaderLines {
 public:
  // Absent when a name or value could not be sent as one header line (a line break, a bad name).
  static std::optional<std::vector<std::string>> from(const HTTPHeaderFields& fields);

  static bool isToken(const std::string& text);
};

}  // namespace platform::net
