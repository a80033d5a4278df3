/*
 * Keeps what a completion received in a heap state shared between the recorder and the closures it
 * hands out. A closure writes under the mutex on whatever thread it runs, and the test thread
 * polls and copies the result under the same mutex.
 */
#include "tests/platform/net/CompletionRecorder.h"

#include <mutex>
#include <utility>

namespace nettest {

// Owned jointly with the closures, so a completion that arrives after the recorder is gone still
// has somewhere to write.
struct CompletionRecorder::State {
  std::shared_ptr<platform::DispatchQueue> sessionQueue;
  mutable std::mutex mutex;
  int calls = 0;
  Outcome first;
};

CompletionRecorder::CompletionRecorder(std::shared_ptr<platform::DispatchQueue> sessionQueue)
    : state_(std::make_shared<State>()) {
  state_->sessionQueue = std::move(sessionQueue);
}

platform::net::URLSession::DataCompletion CompletionRecorder::completion() const {
  return [state = state_](std::optional<platform::Data> data,
                          std::optional<platform::net::HTTPURLResponse> response,
                          std::optional<platform::Error> error) {
    std::lock_guard lock(state->mutex);
    // The first call sees 0 and goes on to record; later ones only raise the count, which leaves
    // the first outcome intact.
    if (state->calls++ > 0) return;
    state->first = Outcome{std::move(data), std::move(response), std::move(error),
                           platform::DispatchQueue::isMainThread(), state->sessionQueue->isCurrent()};
  };
}

int CompletionRecorder::calls() const {
  std::lock_guard lock(state_->mutex);
  return state_->calls;
}

CompletionRecorder::Outcome CompletionRecorder::outcome() const {
  std::lock_guard lock(state_->mutex);
  return state_->first;
}

// An empty string can mean no call yet, no data, or data of length zero.
std::string CompletionRecorder::body() const {
  const auto data = outcome().data;
  return data ? platform::stringFromData(*data) : std::string();
}

}  // namespace nettest
