#pragma once

#include <vector>

#include "search_ui/SearchResultsTabLayout/IndicatorInfo.h"

namespace searchkit {

// The current user's ordered services as result tabs; empty without a user or an order.
class UserPrefOrder {
 public:
  static std::vector<IndicatorInfo> entries();
};

}  // namespace searchkit
