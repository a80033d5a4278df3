#include "localkelo/TlsServer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <limits>
#include <vector>

#include "localkelo/IdleConnections.h"
#include "localkelo/TlsStream.h"
#include "localkelo/WorkerPool.h"

namespace localkelo {

// One connection while it is served; its TLS session points to it, and the session reaches the
// handlers through the request.
struct TlsServer::Serving {
  TlsStream stream;
  bool requestRead = false;
};

bool TlsServer::headTooLarge(const httplib::Request& request) {
  const Serving* serving = servingOf(request);
  return serving && serving->stream.headTooLarge();
}

bool TlsServer::bodyTooLarge(const httplib::Request& request) {
  const Serving* serving = servingOf(request);
  return serving && serving->stream.bodyTooLarge();
}

void TlsServer::rewriteChunks(const httplib::Request& request) {
  if (Serving* serving = servingOf(request)) serving->stream.rewriteChunks(kFramingLineBound);
}

void TlsServer::requestRead(const httplib::Request& request) {
  if (Serving* serving = servingOf(request)) serving->requestRead = true;
}

TlsServer::Serving* TlsServer::servingOf(const httplib::Request& request) {
  return request.ssl ? static_cast<Serving*>(SSL_get_app_data(request.ssl)) : nullptr;
}

TlsServer::TlsServer(X509* certificate, EVP_PKEY* key, std::size_t workers, std::size_t idleConnections)
    : httplib::SSLServer(certificate, key),
      workers_(workers),
      idleConnections_(idleConnections),
      wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

TlsServer::~TlsServer() {
  if (wake_ >= 0) ::close(wake_);
  // The library closes its listening socket only when its own loop ran.
  if (const socket_t listening = svr_sock_.exchange(INVALID_SOCKET); listening != INVALID_SOCKET) {
    ::close(listening);
  }
}

bool TlsServer::is_valid() const { return wake_ >= 0 && httplib::SSLServer::is_valid(); }

void TlsServer::serveUntilStopped() {
  const socket_t listening = svr_sock_;
  // The library listens with a short backlog: a crowd connecting at once waits in a longer one.
  ::listen(listening, SOMAXCONN);
  // Each turn accepts all that waits, and no more.
  ::fcntl(listening, F_SETFL, ::fcntl(listening, F_GETFL) | O_NONBLOCK);
  IdleConnections idle(ssl_context(), idleConnections_);
  WorkerPool pool(workers_);
  // Those waiting for a worker are bounded as the idle ones are: more wait in the backlog.
  Clock::time_point acceptAfter;
  std::vector<pollfd> watched;
  while (!stopping_) {
    const bool accepting = Clock::now() >= acceptAfter && pool.queued() < idleConnections_;
    watched = {{wake_, POLLIN, 0}, {accepting ? listening : -1, POLLIN, 0}};
    idle.watch(watched);
    const bool crowded = pool.isFull();
    const auto timeout = crowded || !accepting ? static_cast<int>(kCrowdedInterval.count()) : -1;
    if (::poll(watched.data(), watched.size(), timeout) < 0 && errno != EINTR) break;
    for (const auto& begun : idle.advance(watched, 2)) {
      pool.enqueue([this, begun] { serveAndClose(begun.socket, begun.session); });
    }
    if (watched[1].revents != 0) acceptAfter = acceptWaiting(idle);
    if (pool.isFull()) connections_.cutSlowestClient(kSlowClientGrace);
  }
}

void TlsServer::stopServing() {
  stopping_ = true;
  const std::uint64_t once = 1;
  // A counter already full wakes the loop as well.
  [[maybe_unused]] const auto written = ::write(wake_, &once, sizeof once);
}

TlsServer::Clock::time_point TlsServer::acceptWaiting(IdleConnections& idle) {
  for (std::size_t taken = 0; taken < idleConnections_;) {
    const int socket = ::accept4(svr_sock_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (socket >= 0) {
      idle.add(socket);
      ++taken;
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      return {};
    } else if (errno != EINTR && errno != ECONNABORTED &&
               !((errno == EMFILE || errno == ENFILE) && idle.closeOldest())) {
      // Out of descriptors with none to give up, or out of memory: the backlog waits a while.
      return Clock::now() + kCrowdedInterval;
    }
  }
  return {};
}

void TlsServer::serveAndClose(int socket, SSL* session) {
  if (const auto connection = connections_.enter(socket)) {
    serve(*connection, socket, session);
    connections_.leave(*connection);
  } else {
    SSL_free(session);
  }
  ::shutdown(socket, SHUT_RDWR);
  ::close(socket);
}

void TlsServer::serve(OpenConnections::Id connection, int socket, SSL* session) {
  const std::size_t afterHead =
      std::min(payload_max_length_, std::numeric_limits<std::size_t>::max() - kFramingAllowance) +
      kFramingAllowance;
  Serving serving{{session, socket, connections_, connection, RequestHead(kHeadBound),
                   RequestBody(afterHead, kFramingLineBound)}};
  SSL_set_app_data(serving.stream.session(), &serving);
  bool connectionClosed = false;
  // One request per connection: no idle connection can hold up a stop.
  const bool answered =
      process_request(serving.stream, true, connectionClosed,
                      [&serving](httplib::Request& request) { request.ssl = serving.stream.session(); });
  serving.stream.close();
  if (answered && !serving.requestRead) serving.stream.dropWhatIsStillSent(kLingering);
}

}  // namespace localkelo
