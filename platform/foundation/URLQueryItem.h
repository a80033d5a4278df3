#pragma once

#include <optional>
#include <string>

namespace platform {

// One "name=value" pair of a URL query, decoded. An item written without "=" has no value.
struct URLQueryItem {
  std::string name;
  std::optional<std::string> value;

  bool operator==(const URLQueryItem&) const = default;
};

}  // namespace platform
