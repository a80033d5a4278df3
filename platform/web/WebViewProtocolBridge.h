#pragma once

#include <string>
#include <vector>

namespace platform::web {

// The schemes whose web-view requests go through the registered URL protocols instead of the web
// views' own loader. Process-wide; any thread.
class WebViewProtocolBridge {
 public:
  // Registering a scheme again keeps its first place.
  static void registerScheme(const std::string& scheme);
  static bool isRegistered(const std::string& scheme);
  // In registration order.
  static std::vector<std::string> registeredSchemes();
  static void reset();
};

}  // namespace platform::web
