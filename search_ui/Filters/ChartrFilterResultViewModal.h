#pragma once

#include "search_ui/Filters/FilterResultViewModel.h"

namespace searchkit {

// The reporting service's filter state: workspace and view type.
class ChartrFilterResultViewModal final : public FilterResultViewModel {
 public:
  // Builds the modules from the store and the option list now.
  ChartrFilterResultViewModal();

  std::string serviceName() const override;
  // New modules from the current store and option list, in the service's module order.
  static Modules createChartrFilterData();
};

}  // namespace searchkit
