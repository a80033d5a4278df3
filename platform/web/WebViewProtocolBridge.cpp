/*
 * Holds the registered schemes in one process-wide guarded list, which every method here reaches
 * through the same accessor.
 */
#include "platform/web/WebViewProtocolBridge.h"

#include <algorithm>

#include "platform/foundation/Guarded.h"

namespace platform::web {
namespace {

// Built on first use, so a registration made during static initialisation elsewhere still finds
// the list constructed.
Guarded<std::vector<std::string>>& schemes() {
  static Guarded<std::vector<std::string>> registered;
  return registered;
}

}  // namespace

void WebViewProtocolBridge::registerScheme(const std::string& scheme) {
  // The search and the append share one access to the list, so that two threads registering the
  // same scheme cannot both add it.
  schemes().with([&scheme](std::vector<std::string>& registered) {
    if (std::find(registered.begin(), registered.end(), scheme) == registered.end()) registered.push_back(scheme);
  });
}

bool WebViewProtocolBridge::isRegistered(const std::string& scheme) {
  const auto registered = schemes().get();
  return std::find(registered.begin(), registered.end(), scheme) != registered.end();
}

std::vector<std::string> WebViewProtocolBridge::registeredSchemes() { return schemes().get(); }

void WebViewProtocolBridge::reset() { schemes().set({}); }

}  // namespace platform::web
