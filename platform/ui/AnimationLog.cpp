#include "platform/ui/AnimationLog.h"

namespace platform::ui {
namespace {

// The records whose blocks run on this thread, innermost last: a view moved on another thread
// belongs to no animation.
thread_local std::vector<std::size_t> runningBlocks;

}  // namespace

AnimationLog& AnimationLog::shared() {
  static AnimationLog log;
  return log;
}

void AnimationLog::clear() {
  records_.clear();
  frames_.clear();
}

void AnimationLog::beginBlock() { runningBlocks.push_back(records_.empty() ? 0 : records_.size() - 1); }

void AnimationLog::endBlock() {
  if (!runningBlocks.empty()) runningBlocks.pop_back();
}

void AnimationLog::frameChanged(const View& view, Rect from, Rect to) {
  if (runningBlocks.empty() || from == to) return;
  frames_.push_back({runningBlocks.back(), &view, from, to});
}

}  // namespace platform::ui
