#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// The device console: diagnostics the system prints. Tests may take the lines instead.
class Console {
 public:
  using Sink = std::function<void(std::string_view line)>;

  static void log(std::string_view line);
  // An empty sink restores standard error.
  static void setSink(Sink sink);
};

}  // namespace platform
