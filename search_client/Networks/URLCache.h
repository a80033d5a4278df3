#pragma once

#include <string>

namespace searchclient {

// The process-wide memo of host texts as the host's adapter rewrites them for the user's data
// centre; unrelated to an HTTP cache. Safe to use from several threads.
class URLCache {
 public:
  // Puts "https://" in front unless the text already contains it anywhere, then answers the
  // adapter's rewrite, asking the adapter once per distinct text. Without an adapter the text is
  // answered unrewritten and not remembered, so that a later adapter still gets asked.
  static std::string getTransformedURL(const std::string& url);
  // Forgets every rewrite, for tests.
  static void reset();
};

}  // namespace searchclient
