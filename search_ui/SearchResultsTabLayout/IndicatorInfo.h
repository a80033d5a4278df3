#pragma once

#include <optional>
#include <string>

namespace searchkit {

// What one tab shows and stands for.
struct IndicatorInfo {
  std::optional<std::string> title;
  std::optional<std::string> serviceName;
  std::optional<std::string> accessibilityLabel;
};

}  // namespace searchkit
