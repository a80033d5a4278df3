#pragma once

#include "platform/net/URLProtocol.h"

namespace searchkit {

// The callouts' own loader of their web content, registered by start-up. It claims no request
// yet: every request goes to the network as before.
class CalloutURLProtocol : public platform::net::URLProtocol {
 public:
  using platform::net::URLProtocol::URLProtocol;

  static bool canInitWithRequest(const platform::net::URLRequest&) { return false; }
  void startLoading() override {}
};

}  // namespace searchkit
