#pragma once

#include "search_ui/Filters/FilterResultViewModel.h"

namespace searchkit {

// The mail service's filter state: account, folders, search-in, date range, tags and three check boxes.
class QuilloFilterResultViewModal final : public FilterResultViewModel {
 public:
  // Builds the modules from the store and the option list now.
  QuilloFilterResultViewModal();

  std::string serviceName() const override;
  // New modules from the current store and option list, in the service's module order.
  static Modules createQuilloFilterData();
};

}  // namespace searchkit
