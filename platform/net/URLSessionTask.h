#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/foundation/ActivityTracker.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Error.h"
#include "platform/net/HTTPURLResponse.h"
#include "platform/net/URLRequest.h"

namespace platform {
class DispatchQueue;
}

namespace platform::net {

class OrderedDispatcher;
class TaskDelivery;
class TaskEvents;
class TaskLoader;

// One loading made by a session. It starts suspended; resume() starts it once. It ends exactly once,
// by finishing, failing or being cancelled, and reports the end on the session's delegate queue.
// A running task keeps itself alive until it has reported its end.
class URLSessionTask : public std::enable_shared_from_this<URLSessionTask> {
 public:
  enum class State { running, suspended, canceling, completed };

  static constexpr float kLowPriority = 0.0F;
  static constexpr float kDefaultPriority = 0.5F;
  static constexpr float kHighPriority = 1.0F;

  struct PrivateTag {
    explicit PrivateTag() = default;
  };
  // Made by a session. Without a loader the task fails when resumed (its session was invalidated).
  URLSessionTask(PrivateTag, std::uint64_t taskIdentifier, URLRequest originalRequest,
                 std::shared_ptr<TaskLoader> loader, std::unique_ptr<TaskDelivery> delivery,
                 std::shared_ptr<DispatchQueue> delegateQueue, std::size_t maximumBodyBytes);
  ~URLSessionTask();
  URLSessionTask(const URLSessionTask&) = delete;
  URLSessionTask& operator=(const URLSessionTask&) = delete;

  std::uint64_t taskIdentifier() const { return taskIdentifier_; }
  const URLRequest& originalRequest() const { return originalRequest_; }
  State state() const;
  // The response once it has arrived.
  std::optional<HTTPURLResponse> response() const;
  // The failure, once the end has been reported.
  std::optional<Error> error() const;

  // Recorded only: every transfer is scheduled alike.
  float priority() const;
  void setPriority(float priority);

  void resume();
  // Ends the task with a cancelled error unless it has already ended.
  void cancel();

 private:
  friend class TaskEvents;

  void receiveResponse(const HTTPURLResponse& response);
  // False once no more data is wanted.
  bool receiveData(const Data& data);
  void receiveEnd(std::optional<Error> error);
  // Called with mutex_ held.
  void finishLocked(std::optional<Error> error);

  const std::uint64_t taskIdentifier_;
  const URLRequest originalRequest_;
  const std::shared_ptr<TaskLoader> loader_;
  const std::shared_ptr<TaskDelivery> delivery_;
  const std::shared_ptr<OrderedDispatcher> dispatcher_;
  const std::size_t maximumBodyBytes_;

  mutable std::mutex mutex_;
  State state_ = State::suspended;
  bool started_ = false;
  bool finished_ = false;
  float priority_ = kDefaultPriority;
  std::optional<HTTPURLResponse> response_;
  std::optional<Error> error_;
  std::size_t bodyBytes_ = 0;
  std::shared_ptr<URLSessionTask> keepAlive_;
  // From resume() until the end has been reported, so that waiting for the app to be idle waits for it.
  ActivityTracker::Token inFlight_;
};

}  // namespace platform::net
