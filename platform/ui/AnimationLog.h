#pragma once

#include <vector>

#include "platform/ui/AnimationOptions.h"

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

// Every animation that ran, in order, for tests to read. Main thread only, as animations are.
class AnimationLog {
 public:
  static AnimationLog& shared();

  void record(const AnimationRecord& record) { records_.push_back(record); }
  const std::vector<AnimationRecord>& records() const { return records_; }
  void clear() { records_.clear(); }

 private:
  std::vector<AnimationRecord> records_;
};

}  // namespace platform::ui
