/*
 * Keeps one process-wide reference to the registered state behind a mutex; registering replaces
 * the previous one, and reset registers null.
 */
#include "app/UtilityState.h"

#include <mutex>

namespace keyvant {
namespace {

struct RegisteredState {
  std::mutex mutex;
  std::shared_ptr<UtilityState> state;
};

RegisteredState& registeredState() {
  static RegisteredState slot;
  return slot;
}

}  // namespace

void UtilityState::registerState(std::shared_ptr<UtilityState> state) {
  auto& slot = registeredState();
  std::lock_guard lock(slot.mutex);
  slot.state = std::move(state);
}

std::shared_ptr<UtilityState> UtilityState::registered() {
  auto& slot = registeredState();
  std::lock_guard lock(slot.mutex);
  return slot.state;
}

PVConfiguration UtilityState::currentConfiguration() {
  // This copy keeps the state alive while appConfig() runs, which happens after the lock is
  // released.
  const auto state = registered();
  return state ? state->appConfig() : PVConfiguration::Local;
}

void UtilityState::reset() { registerState(nullptr); }

}  // namespace keyvant
