#pragma once

#include <httplib.h>
#include <openssl/ssl.h>

#include <chrono>
#include <cstddef>

#include "localkelo/OpenConnections.h"

namespace localkelo {

// The HTTP library's server over TLS, serving each connection through a TlsStream of its own and
// known to connections() while it is served: a stop, or a slow client, is never waited for
// without end; a request's head is bounded as a whole, and what is read after it by the bound on
// bodies.
class TlsServer final : public httplib::SSLServer {
 public:
  // A request's line and headers together, as servers commonly bound them.
  static constexpr std::size_t kHeadBound = 64 * 1024;
  // What a body may come with besides its bytes: the framing of a whole body in chunks of 128 bytes
  // or more, or what compression adds to bytes that do not compress.
  static constexpr std::size_t kFramingAllowance = 1024 * 1024;
  // A chunk's size line, extensions included, or the line after the last chunk: as long as the
  // library lets a header line be.
  static constexpr std::size_t kFramingLineBound = CPPHTTPLIB_HEADER_MAX_LENGTH;
  // How long a client answered before it sent all of its request may go on sending.
  static constexpr auto kLingering = std::chrono::seconds(2);

  TlsServer(X509* certificate, EVP_PKEY* key) : httplib::SSLServer(certificate, key) {}

  OpenConnections& connections() { return connections_; }

  // For the handlers of `request`: its head passed kHeadBound and was cut there.
  static bool headTooLarge(const httplib::Request& request);
  // For the handlers of `request`: more of it was wanted after its head than the body's bound and
  // kFramingAllowance, or a line of its framing passed kFramingLineBound; it was cut there.
  static bool bodyTooLarge(const httplib::Request& request);
  // For the handlers of `request`: it is read whole, so nothing its client still sends is waited
  // for once it is answered.
  static void requestRead(const httplib::Request& request);

 private:
  struct Serving;

  bool process_and_close_socket(socket_t socket) override;
  // True when a request was answered.
  bool serve(OpenConnections::Id connection, int socket);
  static Serving* servingOf(const httplib::Request& request);

  OpenConnections connections_;
};

}  // namespace localkelo
