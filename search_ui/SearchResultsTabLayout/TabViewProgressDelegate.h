#pragma once

#include "search_ui/SearchResultsTabLayout/PagerTabStripDelegate.h"

namespace searchkit {

// Told continuously where between two pages the content stands.
class TabViewProgressDelegate : public PagerTabStripDelegate {
 public:
  virtual void updateIndicator(ChildViewController& pager, int fromIndex, int toIndex, double progressPercentage,
                               bool indexWasChanged) = 0;
  using PagerTabStripDelegate::updateIndicator;
};

}  // namespace searchkit
