#pragma once

#include "search_ui/Filters/FilterResultViewModel.h"

namespace searchkit {

// The invoicing service's filter state: organisation, then the chosen organisation's modules.
class BillrFilterViewModal final : public FilterResultViewModel {
 public:
  // Builds the modules from the store and the option list now.
  BillrFilterViewModal();

  std::string serviceName() const override;
  // New modules from the current store and option list, in the service's module order.
  static Modules createBillrFilterData();
};

}  // namespace searchkit
