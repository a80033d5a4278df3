#pragma once

#include <vector>

#include "platform/ui/ImpactFeedbackGenerator.h"

namespace platform::ui {

// Every haptic call, in order, for tests to read. Main thread only, as the generators are.
class HapticLog {
 public:
  enum class Event { prepared, impact };
  struct Record {
    ImpactFeedbackStyle style;
    Event event;

    bool operator==(const Record&) const = default;
  };

  static HapticLog& shared();

  void record(const Record& record) { records_.push_back(record); }
  const std::vector<Record>& records() const { return records_; }
  void clear() { records_.clear(); }

 private:
  std::vector<Record> records_;
};

}  // namespace platform::ui
