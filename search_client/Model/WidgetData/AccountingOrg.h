#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "search_client/Model/Search/Results/LedgrModuleType.h"
#include "search_client/Model/WidgetData/WidgetDataErrorTypes.h"
#include "search_client/Model/WidgetData/WidgetDataListParser.h"

namespace searchclient {

// An organisation of the accounting service or of the invoicing service: the two read the same keys
// and differ only in what they tell of a dropped organisation.
class AccountingOrg {
 public:
  // One service's identifier list and report texts.
  struct Service {
    WidgetDataIdentifierList& orgIDs;
    WidgetDataListTexts texts;
  };

  std::int64_t orgID = 0;
  std::string orgName;
  bool isDefault = false;
  std::vector<LedgrModuleType> supportedModules;

  // Reads and extends the service's identifier list.
  static WidgetDataOutcome<AccountingOrg> fromDictionary(const nlohmann::json& dictionary,
                                                         const nlohmann::json& modules,
                                                         const Service& service);
  // Empties the service's identifier list first.
  static std::vector<AccountingOrg> orgsFromResponse(const nlohmann::json& orgs,
                                                     const nlohmann::json& modules, const Service& service);
};

}  // namespace searchclient
