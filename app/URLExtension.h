#pragma once

#include <optional>
#include <string>

namespace keyvant {

// The app's additions to URLs.
class URLExtension {
 public:
  // The URL with one more query item after the ones it has, its name and value escaped for a
  // query; unchanged when the text is not an absolute URL.
  static std::string appending(const std::string& url, const std::string& name,
                               const std::optional<std::string>& value);
};

}  // namespace keyvant
