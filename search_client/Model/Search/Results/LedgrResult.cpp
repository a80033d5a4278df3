/*
 * Builds accounting records from reply items. The inherited base constructor reads the fields, so
 * only the "id" check, the service name and the module text are added.
 */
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

// "estimates" becomes "Estimations", while an unknown module text maps to `all` and so gives no
// text.
std::optional<std::string> LedgrResult::getModule() const { return getRecordModuleText(getModuleType()); }

}  // namespace searchclient
