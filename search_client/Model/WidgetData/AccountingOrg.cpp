/*
 * Turns one service's JSON list of organisations into AccountingOrg values, joining each with its
 * module flags from a second object keyed by organisation identifier. orgsFromResponse clears the
 * service's identifier list, then has fromDictionary build each item, which rejects repeats
 * through that same list. The list outlives the call, so parses for one service share it.
 */
#include "search_client/Model/WidgetData/AccountingOrg.h"

#include <array>
#include <nlohmann/json.hpp>
#include <utility>

#include "search_client/Model/JSONFieldReader.h"

namespace searchclient {
namespace {

// Tested in this order, so the modules come out in ascending raw value.
constexpr std::array<std::pair<const char*, LedgrModuleType>, 6> kModuleFlags = {{
    {"Contact", LedgrModuleType::contacts},
    {"Invoice", LedgrModuleType::invoices},
    {"Estimate", LedgrModuleType::estimates},
    {"Credit_Note", LedgrModuleType::creditNotes},
    {"Payment_Received", LedgrModuleType::customerPayments},
    {"Recurring_Invoice", LedgrModuleType::recurringInvoices},
}};

}  // namespace

WidgetDataOutcome<AccountingOrg> AccountingOrg::fromDictionary(const nlohmann::json& dictionary,
                                                               const nlohmann::json& modules,
                                                               const Service& service) {
  const JSONFieldReader reader(dictionary);
  const auto id = reader.base10("id");
  if (!id) return WidgetDataErrorTypes::missingField("id");
  if (service.orgIDs.contains(*id)) return WidgetDataErrorTypes::duplicateValue("id");
  // Nothing below returns an error, so a recorded identifier belongs to an organisation that gets
  // built; a second 42 in the same response yields duplicateValue.
  service.orgIDs.append(*id);
  AccountingOrg org;
  org.orgID = *id;
  // A missing name does not drop the organisation; only the identifier can.
  org.orgName = reader.textOr("n", "");
  org.isDefault = reader.isTrueText("isdefault");
  // Looked up under the plain decimal form: "+42" and "0042" both find "42".
  if (const auto* flags = JSONFieldReader(modules).object(std::to_string(*id).c_str())) {
    const JSONFieldReader flagReader(*flags);
    for (const auto& [key, module] : kModuleFlags) {
      if (flagReader.isTrueText(key)) org.supportedModules.push_back(module);
    }
  }
  return org;
}

std::vector<AccountingOrg> AccountingOrg::orgsFromResponse(const nlohmann::json& orgs,
                                                           const nlohmann::json& modules,
                                                           const Service& service) {
  // Without this, a second response naming the same organisations would lose them as duplicates.
  service.orgIDs.removeAll();
  return WidgetDataListParser::itemsOf<AccountingOrg>(orgs, service.texts, [&](const nlohmann::json& object) {
    return fromDictionary(object, modules, service);
  });
}

}  // namespace searchclient
