#pragma once

#include <string>

namespace searchkit {

// The framework's memo of server addresses as the host's adapter rewrites them for the user's
// data centre (the search client keeps its own). Photo and server addresses go through it.
class URLCache {
 public:
  // "https://" in front of a text that does not contain it, then the adapter's rewrite, asked
  // once per resulting text for the life of the process. Without a configuration or adapter the
  // text with "https://" is answered and nothing is kept.
  static std::string getTransformedURL(const std::string& url);
  // Forgets every rewrite, for tests.
  static void reset();
};

}  // namespace searchkit
