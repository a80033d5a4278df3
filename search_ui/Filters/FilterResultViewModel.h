#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/PropertyValue.h"
#include "search_ui/Filters/FilterModule.h"

namespace searchkit {

// One service's current filter state on the results screen; its options come from the widget
// tables, so a new download drops it. The filter modules and their choices are still to come.
class FilterResultViewModel {
 public:
  // Request filter key to value: a text for a choice or a sort, true for a ticked box.
  using FilterQuery = platform::PropertyValue::Dictionary;

  explicit FilterResultViewModel(std::string serviceName = {}) : serviceName(std::move(serviceName)) {}
  virtual ~FilterResultViewModel() = default;

  std::string serviceName;
  // Sent with the service's searches when present and not empty.
  std::optional<FilterQuery> filterSearchQuery;
  bool isFilterApplied = false;
  // The service's filters, in their fixed order.
  std::vector<std::shared_ptr<FilterModule>> filtersResultArray;
};

}  // namespace searchkit
