/*
 * Turns a whole search reply into per-service, per-portal results. Each reply key is split into a
 * service name and a portal index, an empty portal is registered under them, and the block is
 * parsed and stored there. The setters find their portal through entry() and do nothing if it is
 * not registered, so setPortalIndexForService() has to come first. An unknown service is skipped
 * with a warning, but a malformed block of a known one fails the whole reply.
 */
#include "search_client/Model/Search/Results/SearchResults.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>
#include <utility>

#include "search_client/Config/SearchClientKitBenchmarkTimer.h"
#include "search_client/Config/SearchClientKitConfig.h"
#include "search_client/Config/SearchClientKitLogger.h"
#include "search_client/Model/Search/MetaData/SearchResultsMetaData.h"
#include "search_client/Model/Search/Results/MultiPortalSearchResults.h"
#include "search_client/Model/Search/Results/SearchResult.h"
#include "search_client/Model/Search/Results/ServiceBlockParser.h"
#include "search_client/Utils/Base10Integer.h"
#include "search_client/Utils/DecimalText.h"

namespace searchclient {
namespace {

// The pieces between the "_" of a reply key, empty ones dropped.
std::vector<std::string_view> keyPieces(std::string_view replyKey) {
  // The pieces are views into the key, so the key must outlive them.
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  // "a__1_2" gives "a", "1" and "2". The loop also runs once with start at the end of the key,
  // where it adds nothing.
  while (start <= replyKey.size()) {
    const auto end = std::min(replyKey.find('_', start), replyKey.size());
    if (end > start) pieces.push_back(replyKey.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

// A section or row that is not a decimal integer of the index's width reads 0.
int indexPiece(std::string_view piece) {
  // "x" reads 0 and, with a 32-bit int, so does 3000000000; the range test keeps the cast from
  // changing the value.
  const auto value = Base10Integer::parse(piece).value_or(0);
  return value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()
             ? 0
             : static_cast<int>(value);
}

}  // namespace

SearchResults::SearchResults(std::string query) : query_(std::move(query)) {}

// A reply that is no JSON object gives a result without services, not an error.
SearchResults::Outcome SearchResults::searchResultsFromResponse(const std::string& searchString,
                                                                const nlohmann::json& results) {
  SearchClientKitBenchmarkTimer timer;
  SearchClientKitLogger::debugLog("Going to parse search reponse and create result objects");
  auto searchResults = std::make_shared<SearchResults>(searchString);
  // Only an object's members are reply keys; anything else holds no service.
  if (results.is_object()) {
    // Returning here discards searchResults, including the blocks that were parsed before the
    // malformed one.
    if (auto failure = searchResults->addServiceBlocks(results)) return std::move(*failure);
  }
  SearchClientKitLogger::debugLog("Parsing search reponse completed in total time: " +
                                  DecimalText::of(timer.stop()));
  return searchResults;
}

std::optional<SearchResponseFormatError> SearchResults::addServiceBlocks(const nlohmann::json& results) {
  // Fetched once, so that all keys of a reply are resolved against the same list.
  const auto enabledServices = SearchClientKitConfig::getEnabledServices();
  for (const auto& [replyKey, block] : results.items()) {
    const auto serviceName = GetParseServiceName(replyKey, enabledServices);
    const auto portalIndex = GetSetIndexFor(replyKey);
    // Done before the parser lookup, so an unknown service still leaves an empty portal in the
    // map.
    setPortalIndexForService(serviceName, portalIndex);
    const auto* parser = ServiceBlockParser::forService(serviceName);
    if (!parser) {
      SearchClientKitLogger::warningLog("Unknown service encountered, service name: " + serviceName);
      continue;
    }
    // Tested after the parser lookup, so a malformed block of an unknown service is skipped and
    // does not fail the reply.
    if (!block.is_object()) return SearchResponseFormatError::invalidFormat(serviceName);
    auto parsed = parser->parse(block, true);
    // The parsed parts are moved out one by one; parsed is not used again once its members are
    // handed over.
    setMetaDataForService(serviceName, std::move(parsed.metaData), portalIndex);
    addResultsForService(serviceName, std::move(parsed.results), portalIndex);
    if (!parsed.failedResults.empty())
      addFailedResultsForService(serviceName, std::move(parsed.failedResults), portalIndex);
  }
  return std::nullopt;
}

void SearchResults::setPortalIndexForService(const std::string& serviceName,
                                             platform::ui::IndexPath portalIndex) {
  // Creates the service's map on first use. A second key with the same service and index replaces
  // the portal and its contents: "a" and "a_0_0" both lead to portal {0, 0} of "a", and the one
  // visited later stays.
  serviceToMultiPortalDataMap_[serviceName].insert_or_assign(
      portalIndex, std::make_shared<MultiPortalSearchResults>(portalIndex));
}

void SearchResults::setMetaDataForService(const std::string& serviceName,
                                          std::shared_ptr<SearchResultsMetaData> resultMetaData,
                                          platform::ui::IndexPath portalIndex) {
  auto* portal = entry(serviceName, portalIndex);
  // Null metadata leaves the portal's own untouched.
  if (portal && resultMetaData) portal->setMetaData(std::move(resultMetaData));
}

void SearchResults::addResultsForService(const std::string& serviceName,
                                         std::vector<std::shared_ptr<SearchResult>> searchResults,
                                         platform::ui::IndexPath portalIndex) {
  if (auto* portal = entry(serviceName, portalIndex)) portal->setResults(std::move(searchResults));
}

void SearchResults::addFailedResultsForService(const std::string& serviceName,
                                               std::vector<FailedSearchResult> failedResults,
                                               platform::ui::IndexPath portalIndex) {
  if (auto* portal = entry(serviceName, portalIndex)) portal->setFailedResults(std::move(failedResults));
}

std::string SearchResults::GetParseServiceName(const std::string& serviceName,
                                               const std::vector<std::string>& enabledServices) {
  // The whole key is tried first, so an enabled service whose name contains "_" is not cut at it.
  if (std::find(enabledServices.begin(), enabledServices.end(), serviceName) != enabledServices.end())
    return serviceName;
  const auto pieces = keyPieces(serviceName);
  // A key of nothing but "_" has no first piece and stands for itself.
  return pieces.empty() ? serviceName : std::string(pieces.front());
}

platform::ui::IndexPath SearchResults::GetSetIndexFor(const std::string& serviceName) {
  const auto pieces = keyPieces(serviceName);
  // "a_2_5" gives section 2 and row 5. With fewer than three pieces, as in "a" or "a_2", the index
  // is {0, 0}; pieces after the third are ignored.
  if (pieces.size() < 3) return {0, 0};
  return {indexPiece(pieces[1]), indexPiece(pieces[2])};
}

// Looks up without creating anything, hence find() and not operator[]. The pointer is owned by the
// map and is valid until that portal is replaced or removed, so callers use it at once and do not
// keep it.
MultiPortalSearchResults* SearchResults::entry(const std::string& serviceName,
                                               platform::ui::IndexPath portalIndex) {
  const auto service = serviceToMultiPortalDataMap_.find(serviceName);
  if (service == serviceToMultiPortalDataMap_.end()) return nullptr;
  const auto portal = service->second.find(portalIndex);
  return portal == service->second.end() ? nullptr : portal->second.get();
}

}  // namespace searchclient
