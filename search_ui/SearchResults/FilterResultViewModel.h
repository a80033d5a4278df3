#pragma once

namespace searchkit {

// One service's current filter state on the results screen; its options come from the widget
// tables, so a new download drops it. The results list fills it in.
class FilterResultViewModel {
 public:
  virtual ~FilterResultViewModel() = default;
};

}  // namespace searchkit
