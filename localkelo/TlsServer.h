#pragma once

#include <httplib.h>
#include <openssl/ssl.h>

#include <chrono>
#include <cstddef>

#include "localkelo/OpenConnections.h"

namespace localkelo {

// The HTTP library's server over TLS, serving each connection through a TlsStream of its own and
// known to connections() while it is served: a stop, or a slow client, is never waited for
// without end, and a request's head is bounded as a whole.
class TlsServer final : public httplib::SSLServer {
 public:
  // A request's line and headers together, as servers commonly bound them.
  static constexpr std::size_t kHeadBound = 64 * 1024;
  // How long a client answered before it sent all of its request may go on sending.
  static constexpr auto kLingering = std::chrono::seconds(2);

  TlsServer(X509* certificate, EVP_PKEY* key) : httplib::SSLServer(certificate, key) {}

  OpenConnections& connections() { return connections_; }

  // For the handlers of `request`: its head passed kHeadBound and was cut there.
  static bool headTooLarge(const httplib::Request& request);
  // For the handlers of `request`: it is read whole, and its connection waits on its client no more.
  void requestRead(const httplib::Request& request);

 private:
  struct Serving;

  bool process_and_close_socket(socket_t socket) override;
  // True when a request was answered.
  bool serve(OpenConnections::Id connection, int socket);
  static Serving* servingOf(const httplib::Request& request);

  OpenConnections connections_;
};

}  // namespace localkelo
