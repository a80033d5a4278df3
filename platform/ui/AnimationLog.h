#pragma once

#include <cstddef>
#include <vector>

#include "platform/ui/AnimationOptions.h"
#include "platform/ui/Rect.h"

namespace platform::ui {

enum class AnimationKind { standard, spring, transition, presentation, dismissal, push, pop };

struct AnimationRecord {
  AnimationKind kind = AnimationKind::standard;
  // Seconds.
  double duration = 0;
  double delay = 0;
  AnimationOptions options = AnimationOptions::none;
  // Springs only.
  double dampingRatio = 0;
  double initialVelocity = 0;

  bool operator==(const AnimationRecord&) const = default;
};

class View;

// A frame set inside an animation's block: where the view starts from and where it comes to rest.
struct AnimatedFrame {
  std::size_t animation = 0;  // the index of its animation in records()
  const View* view = nullptr;
  Rect from;
  Rect to;

  bool operator==(const AnimatedFrame&) const = default;
};

// The animations that ran, in order, for tests to read: the latest kKeptRecords to twice as many,
// so that a long session keeps a bounded log. Main thread only, as animations are.
class AnimationLog {
 public:
  static constexpr std::size_t kKeptRecords = 1024;

  static AnimationLog& shared();

  void record(const AnimationRecord& record);
  const std::vector<AnimationRecord>& records() const { return records_; }
  const std::vector<AnimatedFrame>& frames() const { return frames_; }
  void clear();

  // The last record's block is running: the frames set on this thread until it ends belong to it.
  void beginBlock();
  void endBlock();
  void frameChanged(const View& view, Rect from, Rect to);

 private:
  // Drops the older half of the records and the frames set in their blocks.
  void dropOlderHalf();

  std::vector<AnimationRecord> records_;
  std::vector<AnimatedFrame> frames_;
};

}  // namespace platform::ui
