#pragma once

#include "search_ui/Filters/FilterResultViewModel.h"

namespace searchkit {

// The help desk's filter state: portal, then the chosen portal's departments and modules.
class HelpaFilterResultViewModal final : public FilterResultViewModel {
 public:
  // Builds the modules from the store and the option list now.
  HelpaFilterResultViewModal();

  std::string serviceName() const override;
  // New modules from the current store and option list, in the service's module order.
  static Modules createHelpaFilterData();
};

}  // namespace searchkit
