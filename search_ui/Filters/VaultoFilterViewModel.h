#pragma once

#include "search_ui/Filters/FilterResultViewModel.h"

namespace searchkit {

// The file-storage service's filter state; its modules follow the user's edition (none while no
// edition is stored).
class VaultoFilterViewModel final : public FilterResultViewModel {
 public:
  // Builds the modules from the store and the option list now.
  VaultoFilterViewModel();

  std::string serviceName() const override;
  // New modules from the current store and option list, in the service's module order.
  static Modules createVaultoFilterData();
};

}  // namespace searchkit
