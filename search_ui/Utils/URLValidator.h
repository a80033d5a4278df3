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
  // Whether an image request may carry the user's token: https to a trusted host at its default
  // port, without user information, for an image path of the kit's servers (a callout image or a
  // contact photo), matched as whole segments of the path alone. Every segment of the path must be
  // plain: letters, digits, "-", "_" and ".", not starting with a dot; an escape, a ";", a blank or
  // any other character may be read by the server as a step up, so the path it serves would not be
  // the one checked. Every image loader of the kit asks this one rule.
  static bool isTrustedImageURL(const std::string& url);
  // The same rule narrowed to the callout screens' image paths: the images their web views load
  // through the kit.
  static bool isTrustedCalloutImageURL(const std::string& url);
  // Forgets the list read, for tests.
  static void reset();
};

}  // namespace searchkit
