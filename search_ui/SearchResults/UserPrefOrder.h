#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "search_ui/SearchResultsTabLayout/IndicatorInfo.h"

namespace searchkit {

class TableViewController;

// The current user's ordered services as result tabs; empty without a user or an order.
class UserPrefOrder {
 public:
  static std::vector<IndicatorInfo> entries();
  // One new grouped results table per entry, in order.
  static std::vector<std::shared_ptr<TableViewController>> tables();
  // The service key of the tab at the index, clamped to the tabs as the pager clamps its page; none
  // without tabs.
  static std::optional<std::string> serviceKeyAt(std::int64_t index);
};

}  // namespace searchkit
