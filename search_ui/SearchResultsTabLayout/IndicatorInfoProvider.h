#pragma once

#include "search_ui/SearchResultsTabLayout/IndicatorInfo.h"

namespace searchkit {

class ChildViewController;

// A page that describes its own tab.
class IndicatorInfoProvider {
 public:
  virtual ~IndicatorInfoProvider() = default;

  virtual IndicatorInfo indicatorInfo(ChildViewController& pager) = 0;
};

}  // namespace searchkit
