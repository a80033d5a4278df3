#pragma once

#include <optional>
#include <string_view>

#include "platform/foundation/URL.h"

namespace platform::web {

// Reads a URL reference, such as a redirect's Location, relative to the URL it came from
// (RFC 3986, section 5.2).
class URLReferenceResolver {
 public:
  // Absent when the result is no valid URL.
  static std::optional<URL> resolve(const URL& base, std::string_view reference);
};

}  // namespace platform::web
