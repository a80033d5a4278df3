/*
 * Runs the shared AccountingOrg parser with this service's own identifier list and report texts,
 * so an identifier also used by the other service is no duplicate here.
 */
#include "search_client/Model/WidgetData/BillrOrg.h"

#include <nlohmann/json.hpp>

namespace searchclient {

WidgetDataIdentifierList BillrOrg::BillrOrgIDs;

const AccountingOrg::Service& BillrOrg::service() {
  // Holds BillrOrgIDs by reference, so parsing changes that list through a const Service.
  static const AccountingOrg::Service billr{
      BillrOrgIDs,
      {"billr", "Error while parsing Billr org data",
       "Duplicate value for one of the field which must be uniuq, fieldName: "}};
  return billr;
}

std::vector<AccountingOrg> BillrOrg::billrOrgsFromResponse(const nlohmann::json& orgs,
                                                           const nlohmann::json& modules) {
  return AccountingOrg::orgsFromResponse(orgs, modules, service());
}

}  // namespace searchclient
