/*
 * Keeps segment titles, per-state title attributes and one selected index that is either an
 * existing position or kNoSegment. Code and taps both write that index, but only tapSegment sends
 * an event.
 */
#include "platform/ui/SegmentedControl.h"

namespace platform::ui {

void SegmentedControl::setTitle(std::string title, int forSegmentAt) {
  if (forSegmentAt < 0) return;
  // Titling segment 3 of a two-segment control grows it to four, leaving segment 2 empty.
  if (forSegmentAt >= numberOfSegments()) titles_.resize(static_cast<std::size_t>(forSegmentAt) + 1);
  titles_[static_cast<std::size_t>(forSegmentAt)] = std::move(title);
}

std::string SegmentedControl::titleForSegment(int at) const {
  return at >= 0 && at < numberOfSegments() ? titles_[static_cast<std::size_t>(at)] : std::string();
}

void SegmentedControl::setSelectedSegmentIndex(int index) {
  selected_ = index >= 0 && index < numberOfSegments() ? index : kNoSegment;
}

const TextAttributes& SegmentedControl::titleTextAttributes(ControlState state) const {
  static const TextAttributes none;
  const auto found = attributes_.find(state);
  return found == attributes_.end() ? none : found->second;
}

bool SegmentedControl::tapSegment(int index) {
  if (!isEnabled() || !takesTouchesUpTheTree() || index < 0 || index >= numberOfSegments()) return false;
  // Set before the actions go out, so handlers read the new index; tapping the selected segment
  // sends again.
  selected_ = index;
  sendActions(ControlEvent::valueChanged);
  return true;
}

}  // namespace platform::ui
