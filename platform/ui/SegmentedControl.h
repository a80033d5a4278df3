#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/TextAttributes.h"

namespace platform::ui {

// A row of titled segments of which at most one is selected. A person's tap on a segment selects
// it and sends value-changed; selecting in code sends nothing.
class SegmentedControl : public Control {
 public:
  static constexpr int kNoSegment = -1;

  SegmentedControl() = default;
  explicit SegmentedControl(std::vector<std::string> titles) : titles_(std::move(titles)) {}

  int numberOfSegments() const { return static_cast<int>(titles_.size()); }
  // A segment past the end is added, with empty titles before it.
  void setTitle(std::string title, int forSegmentAt);
  // Empty for a segment that does not exist.
  std::string titleForSegment(int at) const;
  int selectedSegmentIndex() const { return selected_; }
  // Out of range selects none.
  void setSelectedSegmentIndex(int index);
  const TextAttributes& titleTextAttributes(ControlState state) const;
  void setTitleTextAttributes(TextAttributes attributes, ControlState state) {
    attributes_[state] = std::move(attributes);
  }

  // A tap on segment `index`: refused (false) while the control or a view above it ignores touches,
  // when disabled, or when there is no such segment.
  bool tapSegment(int index);

 private:
  std::vector<std::string> titles_;
  int selected_ = kNoSegment;
  std::map<ControlState, TextAttributes> attributes_;
};

}  // namespace platform::ui
