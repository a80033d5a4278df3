#pragma once

#include <functional>

#include "platform/ui/AnimationLog.h"

namespace platform::ui {

// Runs every animation the same way: the changes happen at once, the animation is logged, and
// the completion follows on the next main-queue turn with finished = true.
class Animator {
 public:
  static void run(const AnimationRecord& record, const std::function<void()>& animations,
                  std::function<void(bool finished)> completion);
  // A screen transition: logged with a standard duration when animated; either way `done`
  // follows on a later main-queue turn.
  static void transition(AnimationKind kind, bool animated, std::function<void()> done);
};

}  // namespace platform::ui
