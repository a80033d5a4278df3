#pragma once

#include "search_ui/DataStore/AccountingOrg.h"

namespace searchkit {

// An organisation of the accounting service.
class LedgrOrgs final : public AccountingOrg<LedgrOrgs> {
 public:
  static constexpr const char* kEntityName = "LedgrOrgs";
};

}  // namespace searchkit
