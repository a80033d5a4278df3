#pragma once

namespace searchkit {

class ChildViewController;

// Told which page the pager left for which.
class PagerTabStripDelegate {
 public:
  virtual ~PagerTabStripDelegate() = default;

  virtual void updateIndicator(ChildViewController& pager, int fromIndex, int toIndex) = 0;
};

}  // namespace searchkit
