/*
 * Turns JSON of the invoicing service into records. A whole response goes to the shared list
 * parser with the service name, while a single dictionary must pass the id check before a record
 * is built from its fields.
 */
#include "search_client/Model/Search/Results/BillrResult.h"

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_client/Model/JSONFieldReader.h"
#include "search_client/Model/Search/Results/ResultListParser.h"

namespace searchclient {

SearchResultOutcome<BillrResult> BillrResult::fromDictionary(const nlohmann::json& dictionary) {
  const JSONFieldReader fields(dictionary);
  if (auto missing = fields.firstMissingText({"id"})) return SearchResultError::missingField(*missing);
  return std::shared_ptr<BillrResult>(new BillrResult(fields));
}

SearchResultList<BillrResult> BillrResult::billrResultsFromResponse(const nlohmann::json& results) {
  return ResultListParser::parse<BillrResult>(results, KSClientServiceNameConstants::Billr);
}

}  // namespace searchclient
