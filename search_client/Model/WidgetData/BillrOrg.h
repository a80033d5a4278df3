/*
 * Binds the shared AccountingOrg parser to one service's static identifier list.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "search_client/Model/WidgetData/AccountingOrg.h"

namespace searchclient {

// The invoicing service's organisations.
class BillrOrg {
 public:
  // Keeps its identifiers after a parse; the next billrOrgsFromResponse empties it.
  static WidgetDataIdentifierList BillrOrgIDs;
  static const AccountingOrg::Service& service();
  static std::vector<AccountingOrg> billrOrgsFromResponse(const nlohmann::json& orgs,
                                                          const nlohmann::json& modules);
};

}  // namespace searchclient
