#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

using SSL = struct ssl_st;
using SSL_CTX = struct ssl_ctx_st;

namespace testsupport {

// A client that sends the start of a request over TLS to a server on 127.0.0.1 and then goes on a
// little at a time, on its own thread and its own schedule, as a slow or hostile client does:
// sending the request a byte at a time until the server answers or hangs up, or, the request sent
// whole, taking the answer 64 KB at a turn until the server hangs up; either way until `atMost`
// has passed, or the client goes.
class TricklingClient {
 public:
  enum class Trickles { request, answer };

  static constexpr auto kEvery = std::chrono::milliseconds(200);

  // Connected, the handshake done (the server's certificate is not checked) and `opening` sent
  // before it returns; throws std::runtime_error when it cannot be.
  TricklingClient(int port, const std::string& opening, Trickles trickles = Trickles::request,
                  std::chrono::seconds atMost = std::chrono::seconds(30));
  ~TricklingClient();
  TricklingClient(const TricklingClient&) = delete;
  TricklingClient& operator=(const TricklingClient&) = delete;

  // Waits until the server answered (while the request trickles) or hung up, for at most `limit`:
  // false when it did neither.
  bool serverEndedWithin(std::chrono::milliseconds limit);
  // The start of what the server answered so far.
  std::string answerStart();

 private:
  void trickle(std::chrono::steady_clock::time_point until);
  // Reads what the server sent that is at hand, no more than a turn's share: how many bytes, or
  // absent when the server hung up.
  std::optional<std::size_t> take();
  // False when the server hung up.
  bool sendOneByte();
  // The TLS call that gave `result` only waits for the socket.
  bool waiting(int result) const;

  const Trickles trickles_;
  int socket_ = -1;
  SSL_CTX* context_ = nullptr;
  SSL* session_ = nullptr;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool leaving_ = false;
  bool serverEnded_ = false;
  std::string answerStart_;
  std::thread thread_;
};

}  // namespace testsupport
