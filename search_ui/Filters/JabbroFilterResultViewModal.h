#pragma once

#include "search_ui/Filters/FilterResultViewModel.h"

namespace searchkit {

// The chat service's filter state: module and date range.
class JabbroFilterResultViewModal final : public FilterResultViewModel {
 public:
  // Builds the modules from the store and the option list now.
  JabbroFilterResultViewModal();

  std::string serviceName() const override;
  // New modules from the current store and option list, in the service's module order.
  static Modules createJabbroFilterData();
};

}  // namespace searchkit
