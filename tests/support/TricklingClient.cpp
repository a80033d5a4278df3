/*
 * Plays a slow TLS peer over loopback. The constructor connects, shakes hands and sends the
 * opening with blocking calls, then makes the socket non-blocking and hands the session to a
 * thread. At each turn that thread reads what is at hand and, while the request trickles, writes
 * one more byte. The mutex guards the flags and the kept answer, not the session, which belongs to
 * the thread until the destructor joins it.
 */
#include "tests/support/TricklingClient.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>

namespace testsupport {
namespace {

// Enough for a status line and the headers of a refusal.
constexpr std::size_t kAnswerStartBytes = 1024;
// Of the answer, at each turn.
constexpr std::size_t kTakenEachTime = 64 * 1024;

}  // namespace

TricklingClient::TricklingClient(int port, const std::string& opening, Trickles trickles,
                                 std::chrono::seconds atMost)
    : trickles_(trickles) {
  socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  context_ = SSL_CTX_new(TLS_client_method());
  session_ = context_ ? SSL_new(context_) : nullptr;
  const bool ready = socket_ >= 0 && session_ &&
                     ::connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                     SSL_set_fd(session_, socket_) == 1 && SSL_connect(session_) == 1 &&
                     SSL_write(session_, opening.data(), static_cast<int>(opening.size())) ==
                         static_cast<int>(opening.size()) &&
                     // From here on, a look at what the server sent never waits for it.
                     ::fcntl(socket_, F_SETFL, ::fcntl(socket_, F_GETFL) | O_NONBLOCK) == 0;
  // A constructor that throws gets no destructor call, so what was opened is released here; both
  // OpenSSL frees accept null.
  if (!ready) {
    SSL_free(session_);
    SSL_CTX_free(context_);
    if (socket_ >= 0) ::close(socket_);
    throw std::runtime_error("the trickling client cannot reach port " + std::to_string(port));
  }
  thread_ = std::thread([this, until = std::chrono::steady_clock::now() + atMost] { trickle(until); });
}

TricklingClient::~TricklingClient() {
  {
    std::lock_guard lock(mutex_);
    leaving_ = true;
  }
  changed_.notify_all();
  // The join comes before the frees because a turn may still be using the session.
  thread_.join();
  SSL_free(session_);
  SSL_CTX_free(context_);
  ::close(socket_);
}

bool TricklingClient::serverEndedWithin(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, limit, [this] { return serverEnded_; });
}

std::string TricklingClient::answerStart() {
  std::lock_guard lock(mutex_);
  return answerStart_;
}

void TricklingClient::trickle(std::chrono::steady_clock::time_point until) {
  std::unique_lock lock(mutex_);
  // The wait is also the pacing: a timeout gives false and starts a turn, while leaving ends it at
  // once.
  while (!changed_.wait_for(lock, kEvery, [this] { return leaving_; }) &&
         std::chrono::steady_clock::now() < until) {
    // take() locks the same non-recursive mutex, so holding it here would deadlock.
    lock.unlock();
    const auto taken = take();
    const bool ended = !taken || (trickles_ == Trickles::request && (*taken > 0 || !sendOneByte()));
    lock.lock();
    if (ended) {
      serverEnded_ = true;
      changed_.notify_all();
      return;
    }
  }
}

// Bytes read just before a hang-up stay in answerStart_ even though the result is absent.
std::optional<std::size_t> TricklingClient::take() {
  std::array<char, 4096> buffer;
  std::size_t taken = 0;
  while (taken < kTakenEachTime) {
    // SSL_get_error also consults the thread's error queue, where a stale entry would make a mere
    // wait look like a hang-up.
    ERR_clear_error();
    const int read =
        SSL_read(session_, buffer.data(), static_cast<int>(std::min(buffer.size(), kTakenEachTime - taken)));
    // Nothing but the session tickets a server sends after the handshake leaves it waiting to read.
    if (read <= 0) return waiting(read) ? std::optional(taken) : std::nullopt;
    taken += static_cast<std::size_t>(read);
    std::lock_guard lock(mutex_);
    // With 1000 bytes kept, a read of 4096 adds 24; later reads add none.
    answerStart_.append(buffer.data(),
                        std::min(static_cast<std::size_t>(read), kAnswerStartBytes - answerStart_.size()));
  }
  return taken;
}

bool TricklingClient::sendOneByte() {
  ERR_clear_error();
  const int written = SSL_write(session_, "a", 1);
  // A full buffer takes the byte at a later turn.
  return written == 1 || waiting(written);
}

bool TricklingClient::waiting(int result) const {
  const int error = SSL_get_error(session_, result);
  return error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE;
}

}  // namespace testsupport
