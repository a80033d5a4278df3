/*
 * Runs one loading as a small state machine between a loader, which calls the receive methods, and
 * a delivery, which is called back through the dispatcher. Every way to end goes through
 * finishLocked, where finished_ lets only the first one count. mutex_ guards the changing state
 * and is not recursive; the loader is started and stopped with it held, so a loader must not call
 * the receive methods from inside start or stop.
 */
#include "platform/net/URLSessionTask.h"

#include <utility>

#include "platform/foundation/DispatchQueue.h"
#include "platform/net/URLError.h"
#include "platform/net/internal/OrderedDispatcher.h"
#include "platform/net/internal/TaskDelivery.h"
#include "platform/net/internal/TaskEvents.h"
#include "platform/net/internal/TaskLoader.h"

namespace platform::net {

URLSessionTask::URLSessionTask(PrivateTag, std::uint64_t taskIdentifier, URLRequest originalRequest,
                               std::shared_ptr<TaskLoader> loader, std::unique_ptr<TaskDelivery> delivery,
                               std::shared_ptr<DispatchQueue> delegateQueue, std::size_t maximumBodyBytes)
    : taskIdentifier_(taskIdentifier),
      originalRequest_(std::move(originalRequest)),
      loader_(std::move(loader)),
      delivery_(std::move(delivery)),
      dispatcher_(std::make_shared<OrderedDispatcher>(std::move(delegateQueue))),
      maximumBodyBytes_(maximumBodyBytes) {}

URLSessionTask::~URLSessionTask() = default;

URLSessionTask::State URLSessionTask::state() const {
  std::lock_guard lock(mutex_);
  return state_;
}

std::optional<HTTPURLResponse> URLSessionTask::response() const {
  std::lock_guard lock(mutex_);
  return response_;
}

std::optional<Error> URLSessionTask::error() const {
  std::lock_guard lock(mutex_);
  return error_;
}

float URLSessionTask::priority() const {
  std::lock_guard lock(mutex_);
  return priority_;
}

void URLSessionTask::setPriority(float priority) {
  std::lock_guard lock(mutex_);
  priority_ = priority;
}

void URLSessionTask::resume() {
  std::lock_guard lock(mutex_);
  // A second resume, or one after cancel, does nothing.
  if (started_ || finished_) return;
  started_ = true;
  state_ = State::running;
  // This deliberate cycle keeps a running task alive when the caller drops it; the closure in
  // finishLocked breaks it.
  keepAlive_ = shared_from_this();
  inFlight_ = ActivityTracker::shared().begin();
  if (!loader_) {
    finishLocked(
        URLError::make(URLError::unknown, "The session was invalidated before the task was resumed."));
    return;
  }
  loader_->start(std::make_shared<TaskEvents>(weak_from_this()));
}

void URLSessionTask::cancel() {
  std::lock_guard lock(mutex_);
  if (finished_) return;
  state_ = State::canceling;
  // A task cancelled before resume has nothing to stop, but still reports its cancelled end.
  if (started_ && loader_) loader_->stop();
  finishLocked(URLError::make(URLError::cancelled));
}

void URLSessionTask::receiveResponse(const HTTPURLResponse& response) {
  std::lock_guard lock(mutex_);
  if (finished_) return;
  // A body announced past the maximum is refused before any of it comes.
  if (const auto announced = response.expectedContentLength();
      announced >= 0 && static_cast<std::uint64_t>(announced) > maximumBodyBytes_) {
    // A negative announced length gets past the check above, as the sign is tested before the cast
    // to unsigned; the count in receiveData then enforces the maximum.
    if (loader_) loader_->stop();
    finishLocked(URLError::make(URLError::dataLengthExceedsMaximum));
    return;
  }
  response_ = response;
  if (delivery_->deliversProgress()) {
    dispatcher_->post(
        [self = shared_from_this(), response] { self->delivery_->deliverResponse(*self, response); });
  }
}

bool URLSessionTask::receiveData(const Data& data) {
  std::lock_guard lock(mutex_);
  if (finished_) return false;
  bodyBytes_ += data.size();
  // With a maximum of 100 and 90 bytes counted, a piece of 10 is kept, while one of 11 fails the
  // task and never reaches keep.
  auto failure = bodyBytes_ > maximumBodyBytes_ ? std::optional(URLError::make(URLError::dataLengthExceedsMaximum))
                                                : delivery_->keep(data);
  if (failure) {
    if (loader_) loader_->stop();
    finishLocked(std::move(failure));
    return false;
  }
  if (delivery_->deliversProgress()) {
    dispatcher_->post([self = shared_from_this(), data] { self->delivery_->deliverData(*self, data); });
  }
  return true;
}

void URLSessionTask::receiveEnd(std::optional<Error> error) {
  std::lock_guard lock(mutex_);
  finishLocked(std::move(error));
}

void URLSessionTask::finishLocked(std::optional<Error> error) {
  if (finished_) return;
  finished_ = true;
  // A failed task hands over no response, like no data: what arrived before the failure is partial.
  auto response = error ? std::nullopt : response_;
  // The closure locks mutex_ again, so it must not run inside post, which is called with the lock
  // held. Until it runs, state() still shows running or canceling.
  dispatcher_->post([self = shared_from_this(), response = std::move(response), error = std::move(error)] {
    {
      std::lock_guard lock(self->mutex_);
      self->state_ = State::completed;
      self->error_ = error;
    }
    // Called without the lock, so the completion may use the task's own methods; state and error
    // are already set for it to read.
    self->delivery_->deliverCompletion(*self, response, error);
    // Locals are destroyed in reverse order, so the lock is released first, then the task
    // reference, and the activity token last.
    ActivityTracker::Token endedAfterwards;
    std::shared_ptr<URLSessionTask> releasedAfterwards;
    std::lock_guard lock(self->mutex_);
    releasedAfterwards = std::move(self->keepAlive_);
    endedAfterwards = std::move(self->inFlight_);
  });
}

}  // namespace platform::net
