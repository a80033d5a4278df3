#pragma once

#include <optional>
#include <string>

namespace searchkit {

// What one tab shows and stands for.
struct IndicatorInfo {
  IndicatorInfo() = default;
  IndicatorInfo(std::optional<std::string> title, std::optional<std::string> serviceName,
                std::optional<std::string> accessibilityLabel = std::nullopt)
      : title(std::move(title)), serviceName(std::move(serviceName)), accessibilityLabel(std::move(accessibilityLabel)) {}
  // A bare text names the tab and reads it out; it stands for no service.
  static IndicatorInfo stringLiteral(const std::string& text) { return {text, std::nullopt, text}; }

  std::optional<std::string> title;
  std::optional<std::string> serviceName;
  std::optional<std::string> accessibilityLabel;
};

}  // namespace searchkit
