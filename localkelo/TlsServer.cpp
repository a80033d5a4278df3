#include "localkelo/TlsServer.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <limits>

#include "localkelo/TlsStream.h"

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

void TlsServer::requestRead(const httplib::Request& request) {
  if (Serving* serving = servingOf(request)) serving->requestRead = true;
}

TlsServer::Serving* TlsServer::servingOf(const httplib::Request& request) {
  return request.ssl ? static_cast<Serving*>(SSL_get_app_data(request.ssl)) : nullptr;
}

bool TlsServer::process_and_close_socket(socket_t socket) {
  bool answered = false;
  if (const auto connection = connections_.enter(socket)) {
    answered = serve(*connection, socket);
    connections_.leave(*connection);
  }
  ::shutdown(socket, SHUT_RDWR);
  ::close(socket);
  return answered;
}

bool TlsServer::serve(OpenConnections::Id connection, int socket) {
  const std::size_t afterHead =
      std::min(payload_max_length_, std::numeric_limits<std::size_t>::max() - kFramingAllowance) +
      kFramingAllowance;
  Serving serving{{ssl_context(), socket, connections_, connection, RequestHead(kHeadBound),
                   RequestBody(afterHead, kFramingLineBound)}};
  if (!serving.stream.accept()) {
    serving.stream.close();
    return false;
  }
  SSL_set_app_data(serving.stream.session(), &serving);
  bool connectionClosed = false;
  // One request per connection: no idle connection can hold up a stop.
  const bool answered =
      process_request(serving.stream, true, connectionClosed,
                      [&serving](httplib::Request& request) { request.ssl = serving.stream.session(); });
  serving.stream.close();
  if (answered && !serving.requestRead) serving.stream.dropWhatIsStillSent(kLingering);
  return answered;
}

}  // namespace localkelo
