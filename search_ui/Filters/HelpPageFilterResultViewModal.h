#pragma once

#include "search_ui/Filters/FilterResultViewModel.h"

namespace searchkit {

// The help pages' filter state: the applications they cover.
class HelpPageFilterResultViewModal final : public FilterResultViewModel {
 public:
  // Builds the modules from the store and the option list now.
  HelpPageFilterResultViewModal();

  std::string serviceName() const override;
  // New modules from the current store and option list, in the service's module order.
  static Modules createHelpPageFilterData();
};

}  // namespace searchkit
