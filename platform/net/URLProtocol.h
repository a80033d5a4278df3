#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "platform/net/URLProtocolClient.h"
#include "platform/net/URLRequest.h"

namespace platform::net {

// Loads requests it claims instead of the network. A subclass provides a static
// `bool canInitWithRequest(const URLRequest&)` and a constructor taking (request, client); it is
// registered for every session or for one session configuration. Its startLoading and stopLoading
// run on the session's protocol queue, never on the caller's thread.
class URLProtocol {
 public:
  // A registered class: what the platform knows as the class object.
  struct Registration {
    std::type_index type;
    std::function<bool(const URLRequest&)> canInitWithRequest;
    std::function<std::shared_ptr<URLProtocol>(const URLRequest&, std::shared_ptr<URLProtocolClient>)> make;
  };

  template <class Protocol>
  static Registration registration() {
    return Registration{typeid(Protocol),
                        [](const URLRequest& request) { return Protocol::canInitWithRequest(request); },
                        [](const URLRequest& request,
                           std::shared_ptr<URLProtocolClient> client) -> std::shared_ptr<URLProtocol> {
                          return std::make_shared<Protocol>(request, std::move(client));
                        }};
  }

  // Registers a class for every session; later registrations are consulted first.
  template <class Protocol>
  static void registerClass() {
    registerClass(registration<Protocol>());
  }
  template <class Protocol>
  static void unregisterClass() {
    unregisterClass(typeid(Protocol));
  }
  static void registerClass(Registration registration);
  static void unregisterClass(std::type_index type);
  // In the order they are consulted.
  static std::vector<Registration> registeredClasses();
  static void resetRegisteredClasses();

  URLProtocol(URLRequest request, std::shared_ptr<URLProtocolClient> client);
  virtual ~URLProtocol() = default;
  URLProtocol(const URLProtocol&) = delete;
  URLProtocol& operator=(const URLProtocol&) = delete;

  virtual void startLoading() = 0;
  // The task was cancelled: stop reporting.
  virtual void stopLoading() {}

  const URLRequest& request() const { return request_; }
  URLProtocolClient& client() const { return *client_; }
  // For reports that may come after the protocol object is gone; empty without a client.
  const std::shared_ptr<URLProtocolClient>& sharedClient() const { return client_; }

 private:
  URLRequest request_;
  std::shared_ptr<URLProtocolClient> client_;
};

}  // namespace platform::net
