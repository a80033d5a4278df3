#pragma once

namespace searchkit {

class FilterVCSegmentedViewTitle;

// Hears the sort segment of a segmented header change.
class SegmentedHeaderDelegate {
 public:
  virtual ~SegmentedHeaderDelegate() = default;
  virtual void didSortByFilterChangedfor(FilterVCSegmentedViewTitle& header) = 0;
};

}  // namespace searchkit
