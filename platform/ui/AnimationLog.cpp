#include "platform/ui/AnimationLog.h"

#include <cstddef>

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

void AnimationLog::record(const AnimationRecord& record) {
  // A running block's frames still go to its record: records are dropped only between blocks.
  if (records_.size() >= 2 * kKeptRecords && runningBlocks.empty()) dropOlderHalf();
  records_.push_back(record);
}

void AnimationLog::dropOlderHalf() {
  const auto dropped = records_.size() / 2;
  records_.erase(records_.begin(), records_.begin() + static_cast<std::ptrdiff_t>(dropped));
  std::erase_if(frames_, [dropped](const AnimatedFrame& frame) { return frame.animation < dropped; });
  for (auto& frame : frames_) frame.animation -= dropped;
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
