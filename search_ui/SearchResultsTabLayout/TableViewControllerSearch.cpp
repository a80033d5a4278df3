#include "search_ui/SearchResultsTabLayout/TableViewController.h"

namespace searchkit {

void TableViewController::searchAndGetData(const std::string&, bool, const std::optional<std::string>&) {}
void TableViewController::sendIncrementalLoadMoreCall() {}
std::vector<std::string> TableViewController::getServiceListForAllSearch() const { return {}; }
bool TableViewController::shouldNeedIncrementalLoadMoreCell(int) const { return false; }
bool TableViewController::shouldShowShimmerAnimation() const { return false; }
void TableViewController::startShimmer() {}
void TableViewController::stopShimmer(bool) {}
void TableViewController::reload() {}
void TableViewController::selectDefaultItemIfIpad() {}
void TableViewController::fetchMoreResults(const IndexPath&) {}
void TableViewController::loadMoreResults() {}
void TableViewController::refreshSearch() {}
void TableViewController::stopPullToRefresh() {}
void TableViewController::retryForSearchResults() {}
bool TableViewController::isAllTab() const { return tabService() == "all"; }

}  // namespace searchkit
