#include "search_client/Model/Search/Results/LedgrResult.h"

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_client/Model/JSONFieldReader.h"
#include "search_client/Model/Search/Results/ResultListParser.h"

namespace searchclient {

SearchResultOutcome<LedgrResult> LedgrResult::fromDictionary(const nlohmann::json& dictionary) {
  const JSONFieldReader fields(dictionary);
  if (auto missing = fields.firstMissingText({"id"})) return SearchResultError::missingField(*missing);
  return std::shared_ptr<LedgrResult>(new LedgrResult(fields));
}

SearchResultList<LedgrResult> LedgrResult::ledgrResultsFromResponse(const nlohmann::json& results) {
  return ResultListParser::parse<LedgrResult>(results, KSClientServiceNameConstants::Ledgr);
}

std::optional<std::string> LedgrResult::getModule() const {
  // Record texts, which differ from the module names for estimates, payments and recurring invoices.
  switch (getModuleType()) {
    case LedgrModuleType::contacts:
      return "Contacts";
    case LedgrModuleType::invoices:
      return "Invoices";
    case LedgrModuleType::estimates:
      return "Estimations";
    case LedgrModuleType::creditNotes:
      return "Credit Notes";
    case LedgrModuleType::customerPayments:
      return "Payments Received";
    case LedgrModuleType::recurringInvoices:
      return "recurring Invoices";
    case LedgrModuleType::all:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace searchclient
