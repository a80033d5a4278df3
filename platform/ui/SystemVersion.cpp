/*
 * Reads the device's version string afresh on each call and parses the number at its start, whole
 * or decimal.
 */
#include "platform/ui/SystemVersion.h"

#include <charconv>
#include <string>

#include "platform/ui/Application.h"

namespace platform::ui {

bool SystemVersion::isAtLeast(int major) {
  const std::string version = Application::shared().device().systemVersion;
  int running = 0;
  // Parsing stops at the first character that is no digit: "11.4" gives 11, so it is at least 11
  // but not 12.
  const auto [end, error] = std::from_chars(version.data(), version.data() + version.size(), running);
  return error == std::errc() && running >= major;
}

}  // namespace platform::ui

namespace platform::ui {

std::optional<double> SystemVersion::number() {
  const std::string version = Application::shared().device().systemVersion;
  double value = 0;
  const auto [end, error] = std::from_chars(version.data(), version.data() + version.size(), value);
  if (error != std::errc()) return std::nullopt;
  return value;
}

}  // namespace platform::ui
