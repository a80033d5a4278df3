#pragma once

#include <optional>

namespace searchkit {

// How the framework's screens sit in an iPad's split view, by its raw value 0 to 3.
enum class KSiPadDisplayMode : int {};

// None for a raw value outside 0 to 3.
constexpr std::optional<KSiPadDisplayMode> makeKSiPadDisplayMode(int rawValue) {
  if (rawValue < 0 || rawValue > 3) return std::nullopt;
  return static_cast<KSiPadDisplayMode>(rawValue);
}

// The mode that shows the results beside a preview, the split half and half.
constexpr bool isSideBySide(KSiPadDisplayMode mode) { return static_cast<int>(mode) == 1; }

}  // namespace searchkit
