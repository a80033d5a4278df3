/*
 * Ties the shared AccountingOrg parser to the static identifier list of one service.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "search_client/Model/WidgetData/AccountingOrg.h"

namespace searchclient {

// The accounting service's organisations.
class LedgrOrg {
 public:
  // Emptied at the start of ledgrOrgsFromResponse, then filled as organisations are built.
  static WidgetDataIdentifierList LedgrOrgIDs;
  static const AccountingOrg::Service& service();
  static std::vector<AccountingOrg> ledgrOrgsFromResponse(const nlohmann::json& orgs,
                                                          const nlohmann::json& modules);
};

}  // namespace searchclient
