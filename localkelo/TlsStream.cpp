/*
 * Carries the HTTP library's reads and writes over a TLS session on a non-blocking socket. Each
 * SSL_read and SSL_write runs through untilDone(), which polls in wait() whenever the session asks
 * for the socket. read() takes one of three paths: plain bytes counted against the head's or the
 * body's bound, the made-up end of a head that passed its bound, or a chunked body whose framing
 * readRewritten() rewrites first. Bytes moved are reported to the shared OpenConnections under
 * this connection's id.
 */
#include "localkelo/TlsStream.h"

#include <netdb.h>
#include <openssl/err.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace localkelo {
namespace {

// Closes the last line of a head cut at its bound and adds the empty line that ends a head.
constexpr std::string_view kCutHeadEnd = "\r\n\r\n";

using Milliseconds = std::chrono::milliseconds;

// The numeric address and port of one end of `socket`, as `name` gives it.
template <typename Name>
void describe(int socket, Name name, std::string& ip, int& port) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  // When this or the lookup below fails, `ip` and `port` keep what the caller put in them.
  if (name(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) return;
  std::array<char, NI_MAXHOST> host{};
  std::array<char, NI_MAXSERV> service{};
  if (::getnameinfo(reinterpret_cast<const sockaddr*>(&address), length, host.data(), host.size(),
                    service.data(), service.size(), NI_NUMERICHOST | NI_NUMERICSERV) != 0) {
    return;
  }
  ip = host.data();
  port = std::atoi(service.data());
}

}  // namespace

TlsStream::TlsStream(SSL* session, int socket, OpenConnections& connections, OpenConnections::Id connection,
                     RequestHead head, RequestBody body)
    : socket_(socket),
      session_(session),
      connections_(connections),
      connection_(connection),
      head_(head),
      body_(body) {}

TlsStream::~TlsStream() { SSL_free(session_); }

void TlsStream::close() {
  if (failed_) return;
  ERR_clear_error();
  // The client's own close_notify is not waited for.
  SSL_shutdown(session_);
  // OpenSSL keeps its error queue per thread, so what SSL_shutdown leaves there would outlive this
  // session.
  ERR_clear_error();
  ::shutdown(socket_, SHUT_WR);
}

void TlsStream::dropWhatIsStillSent(Milliseconds atMost) {
  // The deadline is set once, so a client that trickles bytes cannot extend it: with 2 s given and
  // 1.4 s gone, the next wait gets at most 600 ms.
  const auto until = std::chrono::steady_clock::now() + atMost;
  std::array<char, 16 * 1024> dropped;
  while (true) {
    const auto left = std::chrono::duration_cast<Milliseconds>(until - std::chrono::steady_clock::now());
    if (left <= Milliseconds::zero() || !wait(POLLIN, left)) return;
    // Read from the socket itself, past TLS: the bytes are thrown away, so they need no
    // decrypting.
    const auto count = ::recv(socket_, dropped.data(), dropped.size(), 0);
    if (count == 0 || (count < 0 && errno != EAGAIN && errno != EINTR)) return;
  }
}

template <typename Step>
int TlsStream::untilDone(Step step) {
  while (true) {
    // SSL_get_error looks at the thread's error queue too: an older entry left there could make a
    // mere wish to wait look fatal.
    ERR_clear_error();
    const int result = step();
    if (result > 0) return result;
    // The session, not the step, says which way to wait: under TLS a read may need to write first,
    // and a write to read. The step is then repeated with the same arguments, as OpenSSL asks of a
    // retried write. Each wait has its time-out to itself, and one that runs out returns -1
    // without setting `failed_`, so close() may still end the session properly.
    switch (SSL_get_error(session_, result)) {
      case SSL_ERROR_WANT_READ:
        if (!wait(POLLIN, kReadTimeout)) return -1;
        break;
      case SSL_ERROR_WANT_WRITE:
        if (!wait(POLLOUT, kWriteTimeout)) return -1;
        break;
      case SSL_ERROR_ZERO_RETURN:
        return 0;
      default:
        failed_ = true;
        ERR_clear_error();
        return -1;
    }
  }
}

bool TlsStream::wait(short events, Milliseconds timeout) const {
  const OpenConnections::Wait waiting(connections_, connection_);
  pollfd watched{socket_, events, 0};
  while (true) {
    const int ready = ::poll(&watched, 1, static_cast<int>(timeout.count()));
    // A socket that hung up or broke counts as ready too, so the read or write that follows meets
    // the end or the error itself.
    if (ready >= 0 || errno != EINTR) return ready > 0;
  }
}

bool TlsStream::is_readable() const {
  // Bytes already rewritten, or decrypted and held by the session, do not show on the socket:
  // polling first could wait the whole time-out while they lie ready.
  return rewrittenRead_ < rewritten_.size() || SSL_pending(session_) > 0 || wait(POLLIN, kReadTimeout);
}

bool TlsStream::is_writable() const { return wait(POLLOUT, kWriteTimeout); }

ssize_t TlsStream::read(char* into, size_t size) {
  if (head_.tooLarge()) return endCutHead(into, size);
  if (chunks_) return readRewritten(into, size);
  // Taken before the read, so the bytes that complete the head are still shown to `head_`, and
  // `body_` sees only those of later reads.
  const bool afterHead = head_.ended();
  const auto count =
      std::min({size, afterHead ? body_.room(size) : head_.room(), static_cast<std::size_t>(INT_MAX)});
  if (count == 0) {
    // Only a bound after the head leaves no room for bytes wanted: the request ends there.
    if (size > 0) bodyTooLarge_ = true;
    return 0;
  }
  const int received = untilDone([&] { return SSL_read(session_, into, static_cast<int>(count)); });
  if (received <= 0) return received;
  connections_.received(connection_, static_cast<std::size_t>(received));
  const std::string_view bytes(into, static_cast<std::size_t>(received));
  if (afterHead) {
    body_.saw(bytes, size);
  } else {
    head_.saw(bytes);
  }
  return received;
}

ssize_t TlsStream::write(const char* from, size_t size) {
  size = std::min(size, static_cast<std::size_t>(INT_MAX));
  // SSL_write is not to be called with nothing to write, and writing nothing is no failure.
  if (size == 0) return 0;
  // Nothing written is a failure: the library writes on until all is out.
  const int written = untilDone([&] { return SSL_write(session_, from, static_cast<int>(size)); });
  if (written <= 0) return -1;
  connections_.sent(connection_, static_cast<std::size_t>(written));
  return written;
}

void TlsStream::get_remote_ip_and_port(std::string& ip, int& port) const {
  describe(socket_, ::getpeername, ip, port);
}

void TlsStream::get_local_ip_and_port(std::string& ip, int& port) const {
  describe(socket_, ::getsockname, ip, port);
}

ssize_t TlsStream::readRewritten(char* into, std::size_t size) {
  // Loops because bytes read may rewrite to nothing yet, such as part of a size line, and
  // returning 0 would tell the library that the stream ended. What is already rewritten is handed
  // out before the framing's faults are looked at.
  while (size > 0 && rewrittenRead_ == rewritten_.size()) {
    if (chunks_->lineTooLong()) {
      bodyTooLarge_ = true;
      return 0;
    }
    if (chunks_->broken()) return 0;
    rewritten_.clear();
    rewrittenRead_ = 0;
    std::array<char, 16 * 1024> raw;
    const auto count = std::min(raw.size(), body_.room(raw.size()));
    if (count == 0) {
      bodyTooLarge_ = true;
      return 0;
    }
    const int received = untilDone([&] { return SSL_read(session_, raw.data(), static_cast<int>(count)); });
    if (received <= 0) return received;
    connections_.received(connection_, static_cast<std::size_t>(received));
    const std::string_view bytes(raw.data(), static_cast<std::size_t>(received));
    body_.saw(bytes, raw.size());
    chunks_->rewrite(bytes, rewritten_);
  }
  // With 300 bytes rewritten, reads of 128 get 128, 128 and 44; only the read after them goes back
  // to the session.
  const auto count = std::min(size, rewritten_.size() - rewrittenRead_);
  std::memcpy(into, rewritten_.data() + rewrittenRead_, count);
  rewrittenRead_ += count;
  return static_cast<ssize_t>(count);
}

ssize_t TlsStream::endCutHead(char* into, std::size_t size) {
  // Hands out the four bytes across as many reads as it takes: reads of 3 get 3, then 1, then 0,
  // which is the end of the stream. Nothing more is read from the client.
  const auto count = std::min(size, kCutHeadEnd.size() - cutHeadEndSent_);
  std::memcpy(into, kCutHeadEnd.data() + cutHeadEndSent_, count);
  cutHeadEndSent_ += count;
  return static_cast<ssize_t>(count);
}

}  // namespace localkelo
