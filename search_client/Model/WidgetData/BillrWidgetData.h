/*
 * Carries a list of parsed organisations, with no rules of its own.
 */
#pragma once

#include <vector>

#include "search_client/Model/WidgetData/AccountingOrg.h"

namespace searchclient {

struct BillrWidgetData {
  std::vector<AccountingOrg> organizations;
};

}  // namespace searchclient
