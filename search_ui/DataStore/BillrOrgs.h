#pragma once

#include "search_ui/DataStore/AccountingOrg.h"

namespace searchkit {

// An organisation of the invoicing service.
class BillrOrgs final : public AccountingOrg<BillrOrgs> {
 public:
  static constexpr const char* kEntityName = "BillrOrgs";
};

}  // namespace searchkit
