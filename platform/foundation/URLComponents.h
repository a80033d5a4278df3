#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/RawURLComponents.h"
#include "platform/foundation/URL.h"
#include "platform/foundation/URLQueryItem.h"

namespace platform {

// Builds and takes apart URLs component by component. Getters decode (a component whose escapes
// are not UTF-8 is returned as written); setters escape what the component does not allow. Setters never
// fail: url() is absent while the components do not make an absolute URL.
class URLComponents {
 public:
  URLComponents() = default;
  explicit URLComponents(const URL& url);
  // Absent when `text` is not an absolute URL (see URL::make).
  static std::optional<URLComponents> make(std::string_view text);

  const std::optional<std::string>& scheme() const { return raw_.scheme; }
  void setScheme(std::optional<std::string> scheme);

  // An empty host when the URL has an empty authority ("file:///tmp"); an IPv6 address has no brackets.
  std::optional<std::string> host() const;
  void setHost(const std::optional<std::string>& host);

  std::optional<int> port() const { return raw_.port; }
  void setPort(std::optional<int> port);

  std::string path() const;
  void setPath(std::string_view path);

  // Split on "&" and then on the first "="; "+" stays a literal plus both ways, as the platform
  // does. An empty query has no items; no query gives absent.
  std::optional<std::vector<URLQueryItem>> queryItems() const;
  // Escapes "&", "=", "#", "%", spaces and non-ASCII in names and values; absent removes the query.
  void setQueryItems(const std::optional<std::vector<URLQueryItem>>& items);

  const std::optional<std::string>& percentEncodedQuery() const { return raw_.query; }
  void setPercentEncodedQuery(std::optional<std::string> query);

  std::optional<std::string> fragment() const;
  void setFragment(const std::optional<std::string>& fragment);

  std::optional<URL> url() const;
  // The components joined as they stand, even when they do not make a valid URL.
  std::string string() const { return raw_.string(); }

 private:
  explicit URLComponents(RawURLComponents raw);

  RawURLComponents raw_;
};

}  // namespace platform
