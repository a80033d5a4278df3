#pragma once

#include "search_ui/DataStore/AccountingOrgModule.h"

namespace searchkit {

// A module of an accounting organisation.
class LedgrOrgModules final : public AccountingOrgModule<LedgrOrgModules> {
 public:
  static constexpr const char* kEntityName = "LedgrOrgModules";
};

}  // namespace searchkit
