#pragma once

#include "search_ui/Filters/FilterResultViewModel.h"

namespace searchkit {

// The people service's filter state: its departments.
class StaffaFilterResultViewModal final : public FilterResultViewModel {
 public:
  // Builds the modules from the store and the option list now.
  StaffaFilterResultViewModal();

  std::string serviceName() const override;

 private:
  // New modules from the current store and option list, in the service's module order.
  static Modules createStaffaFilterData();
};

}  // namespace searchkit
