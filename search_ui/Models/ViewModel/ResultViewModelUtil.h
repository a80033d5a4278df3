#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/IndexPath.h"

namespace searchclient {
class MultiPortalSearchResults;
class SearchResult;
class SearchResultsMetaData;
}  // namespace searchclient

namespace searchkit {

class MultiPortalResultViewModel;
class ResultViewModel;

// Turns the search client's results of one service and portal into row view models and files
// them as section models in the search state. Main queue.
class ResultViewModelUtil {
 public:
  using Results = std::vector<std::shared_ptr<searchclient::SearchResult>>;
  using Rows = std::vector<std::shared_ptr<ResultViewModel>>;
  // A reply's pages of one service, by portal.
  using PortalPages = std::map<platform::ui::IndexPath, std::shared_ptr<searchclient::MultiPortalSearchResults>>;

  // One row per result, in order; none for a service the kit does not show. A result (or the
  // metadata its row keeps) not of the service's class is left out, with a warning.
  static Rows getViewModelsForSearchResults(const Results& results, const std::string& serviceName,
                                            const std::shared_ptr<searchclient::SearchResultsMetaData>& metaData);
  // Stores a first page as the section of the service's portal set, replacing the one stored
  // there. An unknown service is left with an empty portal map.
  static void storeServiceResultViewModel(platform::ui::IndexPath portalSet, platform::ui::IndexPath portalIndexPath,
                                          const std::string& service, const std::string& searchText,
                                          const Results& results, bool hasMoreResult,
                                          const std::shared_ptr<searchclient::SearchResultsMetaData>& resultMetaData);
  // Folds a further page's metadata into the stored section of the portal set: in place, so the
  // rows of earlier pages see the new chats or modules.
  static void updateResultsMetaDataFor(platform::ui::IndexPath portalSet, const std::string& serviceName,
                                       const std::shared_ptr<searchclient::SearchResultsMetaData>& metadata);
  // Appends a further page to the stored section of `portal`: only the reply's page of that portal
  // is taken, the others are ignored (a reply may answer other portals, and a section never takes
  // their rows). A short page ends the section's further pages.
  static void appendNextPage(const std::string& serviceName, platform::ui::IndexPath portal,
                             const PortalPages& pages);
  // The entry stored for the service's portal set, if any.
  static std::shared_ptr<MultiPortalResultViewModel> storedEntry(const std::string& serviceName,
                                                                 platform::ui::IndexPath portalSet);
};

}  // namespace searchkit
