#pragma once

#include <curl/curl.h>

#include <string_view>

#include "platform/foundation/Error.h"

namespace platform::net {

// Turns a transport failure into the URL error the platform reports for it.
class CurlErrorMapping {
 public:
  // `detail` is the transport's own message, kept for diagnostics.
  static Error urlError(CURLcode code, std::string_view detail);
};

}  // namespace platform::net
