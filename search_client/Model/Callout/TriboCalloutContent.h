#pragma once

#include <string>

namespace searchclient {

// Makes the relative links and image sources of a social-intranet post or comment absolute, so that
// a web view outside the service can load them.
class TriboCalloutContent {
 public:
  // Also condenses the whitespace, so that tags broken over lines still match. The host is the
  // service's as the URL cache maps it for the user's data centre.
  static std::string formateTriboCalloutContent(const std::string& text);
};

}  // namespace searchclient
