#pragma once

#include "search_ui/Filters/FilterResultViewModel.h"

namespace searchkit {

// The accounting service's filter state: organisation, then the chosen organisation's modules.
class LedgrFilterViewModal final : public FilterResultViewModel {
 public:
  // Builds the modules from the store and the option list now.
  LedgrFilterViewModal();

  std::string serviceName() const override;
  // New modules from the current store and option list, in the service's module order.
  static Modules createLedgrFilterData();
};

}  // namespace searchkit
