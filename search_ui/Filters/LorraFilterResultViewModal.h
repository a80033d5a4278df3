#pragma once

#include "search_ui/Filters/FilterResultViewModel.h"

namespace searchkit {

// The wiki service's filter state: wiki and date range.
class LorraFilterResultViewModal final : public FilterResultViewModel {
 public:
  // Builds the modules from the store and the option list now.
  LorraFilterResultViewModal();

  std::string serviceName() const override;
  // New modules from the current store and option list, in the service's module order.
  static Modules createLorraFilterData();
};

}  // namespace searchkit
