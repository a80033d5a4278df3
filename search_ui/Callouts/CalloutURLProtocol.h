#pragma once

#include <memory>
#include <string>

#include "platform/net/URLProtocol.h"

namespace searchkit {

// Serves the images inside callout web views that sit behind the user's sign-in: an image on a
// trusted host under a known image path is fetched with the user's token instead of plainly.
// Each image address is taken once until clearURLs(); the fetch itself then passes untaken.
// The loading system calls in on its own threads.
class CalloutURLProtocol : public platform::net::URLProtocol {
 public:
  CalloutURLProtocol(platform::net::URLRequest request,
                     std::shared_ptr<platform::net::URLProtocolClient> client);

  // Takes the request, remembering its address, when the address is not yet taken and is trusted.
  static bool canInitWithRequest(const platform::net::URLRequest& request);
  static platform::net::URLRequest canonicalRequestForRequest(const platform::net::URLRequest& request) {
    return request;
  }
  // Forgets every address taken, so that a new callout's images are served again.
  static void clearURLs();

  void startLoading() override;
  // Reports the finish once, if nothing ended the loading before; nothing reaches the client afterwards.
  void stopLoading() override;

 private:
  struct Delivery;
  const std::shared_ptr<Delivery> delivery_;
};

}  // namespace searchkit
