#pragma once

#include "search_ui/DataStore/AccountingOrgModule.h"

namespace searchkit {

// A module of an invoicing organisation.
class BillrOrgModules final : public AccountingOrgModule<BillrOrgModules> {
 public:
  static constexpr const char* kEntityName = "BillrOrgModules";
};

}  // namespace searchkit
