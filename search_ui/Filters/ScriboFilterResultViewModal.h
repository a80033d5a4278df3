#pragma once

#include "search_ui/Filters/FilterResultViewModel.h"

namespace searchkit {

// The documents service's filter state: ownership and file type.
class ScriboFilterResultViewModal final : public FilterResultViewModel {
 public:
  // Builds the modules from the store and the option list now.
  ScriboFilterResultViewModal();

  std::string serviceName() const override;
  // New modules from the current store and option list, in the service's module order.
  static Modules createScriboFilterData();
};

}  // namespace searchkit
