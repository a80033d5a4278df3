#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/RawURLComponents.h"

namespace platform {

// An absolute URL (RFC 3986), kept exactly as written.
class URL {
 public:
  // Absent when `text` is not an absolute URL: empty, no scheme, a character that must be
  // escaped (space, non-ASCII, ...), a malformed "%" escape or a bad port.
  static std::optional<URL> make(std::string_view text);
  // "file://" and the percent-encoded path; absent unless the path is absolute.
  static std::optional<URL> fileURL(std::string_view absolutePath);

  const std::string& absoluteString() const { return text_; }
  const std::string& scheme() const { return *raw_.scheme; }
  // Percent-decoded; absent when the URL has no authority or an empty host.
  std::optional<std::string> host() const;
  std::optional<int> port() const { return raw_.port; }
  // Percent-decoded, or as written when its escapes are not UTF-8.
  std::string path() const;
  // As written, still percent-encoded. "https://a/b?" has an empty query, "https://a/b" none.
  const std::optional<std::string>& query() const { return raw_.query; }
  const std::optional<std::string>& fragment() const { return raw_.fragment; }

  const RawURLComponents& rawComponents() const { return raw_; }

  bool operator==(const URL& other) const { return text_ == other.text_; }

 private:
  URL(std::string text, RawURLComponents raw);

  std::string text_;
  RawURLComponents raw_;
};

}  // namespace platform
