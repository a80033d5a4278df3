/*
 * Takes accepted sockets through the TLS handshake to the first bytes of a request without
 * blocking. In each round the owner calls watch(), polls, then passes the same vector to
 * advance(), which runs step() on the ready ones. Polled entries match held_ by position, so held_
 * must not change between the two calls.
 */
#include "localkelo/IdleConnections.h"

#include <openssl/err.h>
#include <unistd.h>

#include <utility>

namespace localkelo {

IdleConnections::~IdleConnections() {
  for (const Held& held : held_) close(held);
}

void IdleConnections::add(int socket) {
  SSL* session = SSL_new(context_);
  if (!session || SSL_set_fd(session, socket) != 1) {
    ERR_clear_error();
    close({socket, session});
    return;
  }
  if (held_.size() >= bound_) closeOldest();
  held_.push_back({socket, session});
}

bool IdleConnections::closeOldest() {
  if (held_.empty()) return false;
  close(held_.front());
  held_.pop_front();
  return true;
}

void IdleConnections::watch(std::vector<pollfd>& watched) const {
  for (const Held& held : held_) watched.push_back({held.socket, held.waitsFor, 0});
}

std::vector<IdleConnections::Begun> IdleConnections::advance(const std::vector<pollfd>& polled,
                                                             std::size_t first) {
  std::vector<Begun> begun;
  std::deque<Held> still;
  for (std::size_t at = 0; at < held_.size(); ++at) {
    Held& held = held_[at];
    const std::size_t watchedAt = first + at;
    const bool ready = watchedAt < polled.size() && polled[watchedAt].revents != 0;
    switch (ready ? step(held) : Step::waiting) {
      case Step::waiting:
        still.push_back(held);
        break;
      case Step::begun:
        begun.push_back({held.socket, held.session});
        break;
      case Step::failed:
        close(held);
        break;
    }
  }
  held_ = std::move(still);
  return begun;
}

IdleConnections::Step IdleConnections::step(Held& held) {
  // SSL_get_error() also looks at this thread's error queue, so an error left by another
  // connection would make one that merely waits look failed.
  ERR_clear_error();
  int result = SSL_is_init_finished(held.session) ? 1 : SSL_accept(held.session);
  if (result > 0) {
    char first = 0;
    // Peeking leaves the byte in the session, so that the taker still reads the request whole.
    result = SSL_peek(held.session, &first, 1);
    if (result > 0) return Step::begun;
  }
  switch (SSL_get_error(held.session, result)) {
    case SSL_ERROR_WANT_READ:
      held.waitsFor = POLLIN;
      return Step::waiting;
    case SSL_ERROR_WANT_WRITE:
      held.waitsFor = POLLOUT;
      return Step::waiting;
    default:
      ERR_clear_error();
      return Step::failed;
  }
}

void IdleConnections::close(const Held& held) {
  // SSL_set_fd() leaves the socket with its caller, so it is closed separately; SSL_free() accepts
  // the null session add() may pass.
  SSL_free(held.session);
  ::close(held.socket);
}

}  // namespace localkelo
