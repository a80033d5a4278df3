#pragma once

#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/ui/IndexPath.h"
#include "search_client/Model/Search/Results/FailedSearchResult.h"
#include "search_client/Model/Search/Results/SearchResponseFormatError.h"

namespace searchclient {

class MultiPortalSearchResults;
class SearchResult;
class SearchResultsMetaData;

// Everything parsed from one search reply, for the query it answers: per service key, the
// results of each of its portals.
class SearchResults {
 public:
  using PortalResults = std::map<platform::ui::IndexPath, std::shared_ptr<MultiPortalSearchResults>>;
  using ServiceMap = std::map<std::string, PortalResults>;
  using Outcome = std::variant<std::shared_ptr<SearchResults>, SearchResponseFormatError>;

  // Splits a reply's "results" object (a JSON object) into services and portals. A reply key is a
  // service key, or one followed by "_" section "_" row. A block of a known service that is not an
  // object fails the whole reply; a service the client does not know keeps an empty entry.
  static Outcome searchResultsFromResponse(const std::string& searchString, const nlohmann::json& results);

  explicit SearchResults(std::string query);
  virtual ~SearchResults() = default;

  const std::string& query() const { return query_; }
  const ServiceMap& serviceToMultiPortalDataMap() const { return serviceToMultiPortalDataMap_; }
  void setServiceToMultiPortalDataMap(ServiceMap map) { serviceToMultiPortalDataMap_ = std::move(map); }

  // A fresh, empty entry for the portal, replacing any earlier one.
  void setPortalIndexForService(const std::string& serviceName, platform::ui::IndexPath portalIndex);
  // The calls below change an existing entry only, and replace what it held.
  void setMetaDataForService(const std::string& serviceName,
                             std::shared_ptr<SearchResultsMetaData> resultMetaData,
                             platform::ui::IndexPath portalIndex);
  void addResultsForService(const std::string& serviceName,
                            std::vector<std::shared_ptr<SearchResult>> searchResults,
                            platform::ui::IndexPath portalIndex);
  void addFailedResultsForService(const std::string& serviceName,
                                  std::vector<FailedSearchResult> failedResults,
                                  platform::ui::IndexPath portalIndex);

 private:
  // The service key a reply key names; an enabled service's key is taken whole even with a "_".
  static std::string GetParseServiceName(const std::string& serviceName,
                                         const std::vector<std::string>& enabledServices);
  // Section 0, row 0 unless the key has a section and a row after its service.
  static platform::ui::IndexPath GetSetIndexFor(const std::string& serviceName);

  // Stops at the first malformed block of a known service.
  std::optional<SearchResponseFormatError> addServiceBlocks(const nlohmann::json& results);
  MultiPortalSearchResults* entry(const std::string& serviceName, platform::ui::IndexPath portalIndex);

  const std::string query_;
  ServiceMap serviceToMultiPortalDataMap_;
};

}  // namespace searchclient
