#pragma once

#include "search_ui/Filters/FilterResultViewModel.h"

namespace searchkit {

// The filter state of a service without filters: no modules, nothing applied, every flag false.
// Never kept in the shared search state.
class EmptyFilterResultViewModel final : public FilterResultViewModel {
 public:
  std::string serviceName() const override { return {}; }
};

}  // namespace searchkit
