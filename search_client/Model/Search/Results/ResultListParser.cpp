/*
 * Runs the item loop shared by the instantiations of parse(): the callback stores each built
 * record itself, so this loop handles just the errors it returns.
 */
#include "search_client/Model/Search/Results/ResultListParser.h"

#include <nlohmann/json.hpp>
#include <string>

#include "search_client/Config/SearchClientKitErrorListener.h"
#include "search_client/KeloSearchClientKit.h"

namespace searchclient {

void ResultListParser::forEachItem(const nlohmann::json& items, std::string_view serviceName,
                                   std::vector<FailedSearchResult>& failedResults, const BuildItem& build) {
  if (!items.is_array()) return;
  for (const auto& item : items) {
    auto error = build(item);
    if (!error) continue;
    // An error made from a kind alone names no field, hence the fallback to an empty name.
    if (error->kind() == SearchResultError::Kind::MissingFieldError)
      failedResults.emplace_back(error->fieldName().value_or(std::string()), *error);
    // Told of failures of every kind, including those not listed above.
    if (auto listener = KeloSearchClientKit::sharedInstance()->errorListener())
      listener->failedToParseSpecificSearchResult(std::string(serviceName));
  }
}

}  // namespace searchclient
