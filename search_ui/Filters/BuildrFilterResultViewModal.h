#pragma once

#include "search_ui/Filters/FilterResultViewModel.h"

namespace searchkit {

// The app-builder service's filter state: its application kinds.
class BuildrFilterResultViewModal final : public FilterResultViewModel {
 public:
  // Builds the modules from the store and the option list now.
  BuildrFilterResultViewModal();

  std::string serviceName() const override;
  // New modules from the current store and option list, in the service's module order.
  static Modules createBuildrFilterData();
};

}  // namespace searchkit
