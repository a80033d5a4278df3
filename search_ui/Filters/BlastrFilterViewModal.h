#pragma once

#include "search_ui/Filters/FilterResultViewModel.h"

namespace searchkit {

// The marketing service's filter state: its modules.
class BlastrFilterViewModal final : public FilterResultViewModel {
 public:
  // Builds the modules from the store and the option list now.
  BlastrFilterViewModal();

  std::string serviceName() const override;
  // New modules from the current store and option list, in the service's module order.
  static Modules createBlastrModules();
};

}  // namespace searchkit
