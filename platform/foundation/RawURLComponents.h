#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The components of a URL exactly as written (still percent-encoded), split and joined by the RFC 3986
// grammar. URL and URLComponents both read and write through it.
struct RawURLComponents {
  std::optional<std::string> scheme;
  std::optional<std::string> userInfo;
  // Present whenever the URL has an authority ("//"), even an empty one; IPv6 literals without
  // their brackets.
  std::optional<std::string> host;
  std::optional<int> port;
  std::string path;
  std::optional<std::string> query;
  std::optional<std::string> fragment;

  // Absent unless `text` is an absolute URL whose every component uses only the characters it
  // allows, with well-formed escapes and a port from 0 to 65535.
  static std::optional<RawURLComponents> parse(std::string_view text);
  std::string string() const;

  bool operator==(const RawURLComponents&) const = default;
};

}  // namespace platform
