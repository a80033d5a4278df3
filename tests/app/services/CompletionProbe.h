/*
 * Lets a test hand a completion to asynchronous code and read afterwards what arrived. The
 * callback and all copies of a probe share one state behind a mutex, so the call may come from
 * another thread.
 */
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <tuple>

#include "platform/foundation/DispatchQueue.h"

namespace servicestest {

// Stands in for a caller's completion: records each call, its arguments and its thread.
template <typename... Args>
class CompletionProbe {
 public:
  std::function<void(Args...)> callback() const {
    // Captures the shared state and not the probe, so a call that comes after the probe is gone
    // still has somewhere to write.
    return [state = state_](Args... args) {
      std::lock_guard lock(state->mutex);
      ++state->calls;
      state->onMainThread = platform::DispatchQueue::isMainThread();
      state->values.emplace(std::move(args)...);
    };
  }

  bool called() const { return calls() > 0; }
  int calls() const {
    std::lock_guard lock(state_->mutex);
    return state_->calls;
  }
  bool onMainThread() const {
    std::lock_guard lock(state_->mutex);
    return state_->onMainThread;
  }
  // The arguments of the latest call.
  std::tuple<Args...> values() const {
    std::lock_guard lock(state_->mutex);
    // Needs an earlier call, because the optional is empty until then.
    return *state_->values;
  }
  template <std::size_t Index>
  auto value() const {
    return std::get<Index>(values());
  }

 private:
  struct State {
    std::mutex mutex;
    int calls = 0;
    bool onMainThread = false;
    std::optional<std::tuple<Args...>> values;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace servicestest
