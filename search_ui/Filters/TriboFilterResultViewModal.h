#pragma once

#include "search_ui/Filters/FilterResultViewModel.h"

namespace searchkit {

// The community service's filter state: portal, search-in and date range.
class TriboFilterResultViewModal final : public FilterResultViewModel {
 public:
  // Builds the modules from the store and the option list now.
  TriboFilterResultViewModal();

  std::string serviceName() const override;
  // New modules from the current store and option list, in the service's module order.
  static Modules createTriboFilterData();
};

}  // namespace searchkit
