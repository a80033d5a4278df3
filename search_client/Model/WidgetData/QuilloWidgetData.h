/*
 * Holds the mail accounts as one block of widget data.
 */
#pragma once

#include <vector>

#include "search_client/Model/WidgetData/QuilloAccount.h"

namespace searchclient {

struct QuilloWidgetData {
  std::vector<QuilloAccount> quilloAccounts;
};

}  // namespace searchclient
