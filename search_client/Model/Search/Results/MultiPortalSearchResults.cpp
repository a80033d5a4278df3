/*
 * Gives each portal placeholder metadata with empty texts at construction, so callers can use
 * metaData() before the real metadata arrives.
 */
#include "search_client/Model/Search/Results/MultiPortalSearchResults.h"

#include <string>

#include "search_client/Model/Search/MetaData/SearchResultsMetaData.h"
#include "search_client/Model/Search/Results/SearchResult.h"

namespace searchclient {

MultiPortalSearchResults::MultiPortalSearchResults(platform::ui::IndexPath portalIndex)
    : portalIndexPath_(portalIndex),
      metaData_(std::make_shared<SearchResultsMetaData>(std::string(), std::string())) {}

void MultiPortalSearchResults::setMetaData(std::shared_ptr<SearchResultsMetaData> metaData) {
  // Skipping an empty pointer keeps the earlier metadata, and with it the non-empty rule.
  if (metaData) metaData_ = std::move(metaData);
}

}  // namespace searchclient
