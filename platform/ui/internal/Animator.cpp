/*
 * Runs changes synchronously and puts completions on the main queue, so a completion never runs
 * inside the call that asked for it. A transition goes through run with no changes of its own or,
 * when not animated, only queues its callback and leaves the log alone.
 */
#include "platform/ui/internal/Animator.h"

#include <utility>

#include "platform/foundation/DispatchQueue.h"

namespace platform::ui {
namespace {

constexpr double kScreenTransitionDuration = 0.3;

}  // namespace

void Animator::run(const AnimationRecord& record, const std::function<void()>& animations,
                   std::function<void(bool finished)> completion) {
  auto& log = AnimationLog::shared();
  log.record(record);
  if (animations) {
    log.beginBlock();
    animations();
    log.endBlock();
  }
  if (!completion) return;
  DispatchQueue::main()->async([completion = std::move(completion)] { completion(true); });
}

void Animator::transition(AnimationKind kind, bool animated, std::function<void()> done) {
  auto finish = [done = std::move(done)](bool) {
    if (done) done();
  };
  if (animated) {
    run({kind, kScreenTransitionDuration}, {}, std::move(finish));
  } else {
    DispatchQueue::main()->async([finish = std::move(finish)] { finish(true); });
  }
}

}  // namespace platform::ui
