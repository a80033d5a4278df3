#pragma once

#include <openssl/ssl.h>
#include <poll.h>

#include <cstddef>
#include <deque>
#include <vector>

namespace localkelo {

// Accepted connections whose clients have begun no request yet, held off the workers. Their TLS
// handshakes go on as their bytes come, on the one thread that watches them all, and each is let go
// once the first bytes of its request are at hand. At most `bound` are held: to take one more, the
// one held longest is closed. Used by one thread only.
class IdleConnections {
 public:
  // A connection whose request began: its socket and its session, the handshake done, for the
  // taker to free and close.
  struct Begun {
    int socket;
    SSL* session;
  };

  IdleConnections(SSL_CTX* context, std::size_t bound) : context_(context), bound_(bound) {}
  // Closes every one still held.
  ~IdleConnections();
  IdleConnections(const IdleConnections&) = delete;
  IdleConnections& operator=(const IdleConnections&) = delete;

  // Takes `socket`, which does not block; closes it at once when it can have no session.
  void add(int socket);
  // Closes the one held longest; false when none is held.
  bool closeOldest();
  std::size_t size() const { return held_.size(); }

  // Appends what each held socket waits for to `watched`.
  void watch(std::vector<pollfd>& watched) const;
  // After a poll of what watch() appended, from `first` on: drives each connection that is ready,
  // closes those that failed or hung up, and lets go of those whose requests began.
  std::vector<Begun> advance(const std::vector<pollfd>& polled, std::size_t first);

 private:
  struct Held {
    int socket;
    SSL* session;
    short waitsFor = POLLIN;
  };
  enum class Step { waiting, begun, failed };

  // The handshake, then a look for the request's first bytes, as far as the bytes at hand go.
  static Step step(Held& held);
  static void close(const Held& held);

  SSL_CTX* const context_;
  const std::size_t bound_;
  // Oldest first.
  std::deque<Held> held_;
};

}  // namespace localkelo
