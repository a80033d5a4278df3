#pragma once

#include <string>

namespace searchkit {

// Whether an address points at a host the framework sends the user's token to, by the list
// "trusted_urls" of its resource "TrustedURLs.plist". Any thread.
class URLValidator {
 public:
  // Exactly one listed host, the address's host lower-cased: no sub-domains, schemes or ports.
  // False for an address without a host, and whenever the list is missing or unreadable.
  static bool isTrustedHostURL(const std::string& url);
  // Forgets the list read, for tests.
  static void reset();
};

}  // namespace searchkit
