#pragma once

#include <httplib.h>
#include <openssl/ssl.h>

#include <atomic>
#include <chrono>
#include <cstddef>

#include "localkelo/OpenConnections.h"

namespace localkelo {

class IdleConnections;

// The HTTP library's server over TLS, accepting on a loop of its own: a connection is held off the
// workers until its request begins, then served by one of them through a TlsStream of its own and
// known to connections() while it is served: a stop, a slow client or a silent one is never waited
// for without end; a request's head is bounded as a whole, and what is read after it by the bound
// on bodies.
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
  // With every worker busy and a connection waiting, a client that has kept its worker waiting this
  // long since it last got on, for its request or for room for its answer, gives the worker up:
  // clients on loopback send and take theirs at once, even on a loaded machine.
  static constexpr auto kSlowClientGrace = std::chrono::seconds(2);
  // How often the slowest client is looked for while a connection waits for a worker.
  static constexpr auto kCrowdedInterval = std::chrono::milliseconds(100);

  // `workers` serve connections at once; more wait for one, and at most `idleConnections` are held
  // before their requests begin, and as many wait for a worker.
  TlsServer(X509* certificate, EVP_PKEY* key, std::size_t workers, std::size_t idleConnections);
  ~TlsServer() override;

  // Once bound: accepts and serves until stopServing(), then closes what it held and joins its workers.
  void serveUntilStopped();
  // From any thread.
  void stopServing();

  OpenConnections& connections() { return connections_; }
  bool is_valid() const override;

  // For the handlers of `request`: its head passed kHeadBound and was cut there.
  static bool headTooLarge(const httplib::Request& request);
  // For the handlers of `request`: more of it was wanted after its head than the body's bound and
  // kFramingAllowance, or a line of its framing passed kFramingLineBound; it was cut there.
  static bool bodyTooLarge(const httplib::Request& request);
  // For the pre-routing handler of `request`, whose body comes in chunks: the library reads their
  // framing rewritten, so that it takes what HTTP/1.1 allows, within kFramingLineBound.
  static void rewriteChunks(const httplib::Request& request);
  // For the handlers of `request`: it is read whole, so nothing its client still sends is waited
  // for once it is answered.
  static void requestRead(const httplib::Request& request);

 private:
  struct Serving;
  using Clock = std::chrono::steady_clock;

  // Accepts the connections waiting in the backlog, closing the oldest idle one when descriptors run
  // out; when to accept again, if not at once.
  Clock::time_point acceptWaiting(IdleConnections& idle);
  // Serves a connection whose request began, then frees and closes it.
  void serveAndClose(int socket, SSL* session);
  void serve(OpenConnections::Id connection, int socket, SSL* session);
  static Serving* servingOf(const httplib::Request& request);

  const std::size_t workers_;
  const std::size_t idleConnections_;
  // Written to wake the loop for a stop.
  const int wake_;
  std::atomic<bool> stopping_{false};
  OpenConnections connections_;
};

}  // namespace localkelo
