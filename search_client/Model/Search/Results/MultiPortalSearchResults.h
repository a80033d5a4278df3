#pragma once

#include <memory>
#include <vector>

#include "platform/ui/IndexPath.h"
#include "search_client/Model/Search/Results/FailedSearchResult.h"

namespace searchclient {

class SearchResult;
class SearchResultsMetaData;

// What a search reply holds for one portal (account, network, organisation ...) of one service.
class MultiPortalSearchResults {
 public:
  // Empty, with metadata that names no account.
  explicit MultiPortalSearchResults(platform::ui::IndexPath portalIndex);

  // Which portal of the service.
  const platform::ui::IndexPath& portalIndexPath() const { return portalIndexPath_; }
  void setPortalIndexPath(platform::ui::IndexPath portalIndex) { portalIndexPath_ = portalIndex; }
  // In reply order.
  const std::vector<std::shared_ptr<SearchResult>>& results() const { return results_; }
  void setResults(std::vector<std::shared_ptr<SearchResult>> results) { results_ = std::move(results); }
  // The items that lacked a required key.
  const std::vector<FailedSearchResult>& failedResults() const { return failedResults_; }
  void setFailedResults(std::vector<FailedSearchResult> failedResults) {
    failedResults_ = std::move(failedResults);
  }
  // Never empty: the service's own class when the reply described the portal.
  const std::shared_ptr<SearchResultsMetaData>& metaData() const { return metaData_; }
  // An empty pointer is ignored.
  void setMetaData(std::shared_ptr<SearchResultsMetaData> metaData);

 private:
  platform::ui::IndexPath portalIndexPath_;
  std::vector<std::shared_ptr<SearchResult>> results_;
  std::vector<FailedSearchResult> failedResults_;
  std::shared_ptr<SearchResultsMetaData> metaData_;
};

}  // namespace searchclient
