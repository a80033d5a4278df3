#pragma once

#include <optional>
#include <string>
#include <vector>

namespace searchkit {

// The user's service order after a download: "all", the services the user already ordered (or the
// framework's default order for a first download), then newly accessible ones; a service must be
// accessible, enabled by the host and known to the default order. Texts compare exactly.
struct ServiceOrder {
  // Stored when it holds more than "all".
  std::vector<std::string> ordered;
  // The stored removed services still accessible; stored when not empty.
  std::vector<std::string> removed;

  static ServiceOrder derive(const std::vector<std::string>& accessible, const std::vector<std::string>& appSupported,
                             const std::vector<std::string>& defaultOrder,
                             const std::optional<std::vector<std::string>>& storedRemoved,
                             const std::optional<std::vector<std::string>>& storedOrder);
};

}  // namespace searchkit
