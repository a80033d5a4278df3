#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/PropertyValue.h"
#include "search_ui/Filters/FilterModule.h"

namespace searchkit {

// One service's filter state: its modules in display order and the request filters last applied.
// The factory makes one per service and keeps it in the shared search state; the filter screen,
// the chip, the results table and the engine all change that one object. Main queue only.
class FilterResultViewModel {
 public:
  // Request filter key to value: a text for a choice or a sort, true for a ticked box.
  using FilterQuery = platform::PropertyValue::Dictionary;
  using Modules = std::vector<std::shared_ptr<FilterModule>>;

  virtual ~FilterResultViewModel() = default;

  // The service key; "" for a service without filters.
  virtual std::string serviceName() const = 0;
  int filtersCount() const { return static_cast<int>(filtersResultArray.size()); }

  // Absent or empty: nothing applied, and the service's searches send its default filters.
  std::optional<FilterQuery> filterSearchQuery;
  Modules filtersResultArray;
  // Searched per portal: a portal service of which the user has more than one portal, account or
  // organisation, decided when the state is made.
  bool isMultiPortalService = false;
  // The search spans all the service's portals; the filter screen then shows the first module only.
  bool isMultiPortalSelected = false;
  // The same kind of flag, kept for the results list and the filter screen.
  bool tempIsMultiPortalSelected = false;
  // The applied choices differ from the defaults (for a portal service: its first module's).
  bool isFilterApplied = false;

 protected:
  FilterResultViewModel() = default;
  FilterResultViewModel(Modules modules, std::optional<FilterQuery> query)
      : filterSearchQuery(std::move(query)), filtersResultArray(std::move(modules)) {}
};

}  // namespace searchkit
