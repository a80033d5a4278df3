/*
 * Supplies the shared AccountingOrg parser with this service's identifier list and report texts;
 * duplicates are therefore judged within this service alone.
 */
#include "search_client/Model/WidgetData/LedgrOrg.h"

#include <nlohmann/json.hpp>

namespace searchclient {

WidgetDataIdentifierList LedgrOrg::LedgrOrgIDs;

const AccountingOrg::Service& LedgrOrg::service() {
  // Created on the first call and reused; it refers to LedgrOrgIDs rather than owning a list.
  static const AccountingOrg::Service ledgr{
      LedgrOrgIDs,
      {"ledgr", "Error while parsing Ledgr org data",
       "Duplicate value for one of the field which must be unique, fieldName: "}};
  return ledgr;
}

std::vector<AccountingOrg> LedgrOrg::ledgrOrgsFromResponse(const nlohmann::json& orgs,
                                                           const nlohmann::json& modules) {
  return AccountingOrg::orgsFromResponse(orgs, modules, service());
}

}  // namespace searchclient
