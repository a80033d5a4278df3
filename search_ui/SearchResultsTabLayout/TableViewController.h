#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Size.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDataSourcePrefetching.h"
#include "platform/ui/TableViewDelegate.h"
#include "search_client/Search/SearchAPI.h"
#include "search_ui/Base/KSTableViewController.h"
#include "search_ui/Filters/FilterResultViewModel.h"
#include "search_ui/SearchResultsTabLayout/IndicatorInfo.h"
#include "search_ui/SearchResultsTabLayout/IndicatorInfoProvider.h"
#include "search_ui/SearchResultsTabLayout/MultiPortalDelegate.h"
#include "search_ui/Utils/SnackbarUtils.h"
#include "search_ui/Views/SectionHeaders/HeaderViewDelegate.h"

namespace searchclient {
class SearchResponse;
class SearchResults;
}  // namespace searchclient

namespace searchkit {

class KSShimmerAnimation;
class LongPressedTableView;
class SearchResultCell;
class SearchResultsViewController;
class ServiceResultViewModel;
class ShimmerHeaderCell;

// The results table of one service tab ("all" for the All tab): sends the tab's searches, files
// the replies in the search state, pages further and switches portal, sort and filter. Making one
// loads no view: the tab list makes a new set on every read. Main queue.
class TableViewController : public KSTableViewController,
                            public IndicatorInfoProvider,
                            public MultiPortalDelegate,
                            public platform::ui::TableViewDataSource,
                            public platform::ui::TableViewDelegate,
                            public platform::ui::TableViewDataSourcePrefetching,
                            public HeaderViewDelegate {
 public:
  using IndexPath = platform::ui::IndexPath;
  using FilterQuery = FilterResultViewModel::FilterQuery;

  TableViewController(platform::ui::TableViewStyle style, IndicatorInfo itemInfo);
  ~TableViewController() override;

  // The tab's title and service key.
  IndicatorInfo itemInfo;
  IndicatorInfo indicatorInfo(ChildViewController& /*pager*/) override { return itemInfo; }
  // All tab: the services still to search, in the user's order.
  std::vector<std::string> allUserServices;
  bool isIncrementalLoading = true;
  int noOfServicePerCallInIncrementalLoading = 3;
  // A search of this table is under way; the reply of the last one sent clears it.
  bool inCrementalSearchInProgress = false;
  IndexPath incrementalLoadmoreCellIndexPath{0, 0};
  bool stopShimmerAnimation = false;
  static constexpr int shimmer_AllService_NumberOfSections = 3;
  static constexpr int shimmer_AllService_NumberOfRowsPerSection = 2;
  static constexpr int shimmer_OtherService_numberOfSections = 1;
  static constexpr int shimmer_OtherService_NumberOfRowsPerSection = 5;
  // Row for which the next page was last asked; -1 none.
  int lastLoadMoreIndex = -1;
  // A section needs more rows than this to end with the end-of-results row.
  int endOfResultCellLimit = 10;
  // All tab: section number to service key.
  std::map<int, std::string> allTabSectionNamesCache;

  // The in-place quick-action overlay: the dimming view (tag 100), the row copy and a detached row
  // cell, with the cell's frame from before an expansion.
  std::shared_ptr<platform::ui::View> hiddenView;
  std::shared_ptr<LongPressedTableView> longPressedTabledView;
  std::shared_ptr<SearchResultCell> longPressedSearchResultCell;
  platform::ui::Rect restoreQuickActionModalViewRect;
  // The long-pressed row and whether a press is being handled; the quick actions carry their own
  // row, so these only keep their first values.
  std::optional<IndexPath> indexPath;
  bool longPressGestureDetected = false;
  static constexpr int kHiddenViewTag = 100;
  // The quick-action bar, found by this tag in the view of the list's grandparent screen.
  static constexpr int kQuickActionBarTag = 200;
  // The tap of a long press on a result row.
  static constexpr std::uint32_t kLongPressSoundID = 1520;

  // The signed-in user's id, set by every table when its view loads.
  static inline std::string currentUserKUID;

  // The placeholder rows' shimmer, made on first use.
  const std::shared_ptr<KSShimmerAnimation>& shimmerAnimation();

  // Life cycle.
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewWillTransition(platform::ui::Size size,
                          const std::shared_ptr<platform::ui::TransitionCoordinator>& coordinator) override;
  void setupTableView();
  void setupLongPressAction();
  void setupRefreshControl();

  // Quick actions. A press that begins on a result row plays the tap sound; on the next main-queue
  // turn the row, if still on screen, shows its quick actions.
  void handleLongPress(platform::ui::GestureRecognizer& gesture);
  // The service key of a row of the section: the tab's, or on the All tab the section's.
  std::string quickActionServiceName(int section);
  // A new dimming view whose tap removes the overlay.
  void configureHiddenView();
  // Removes the overlay on the next main-queue turn: the row copy at once, then the row cell, the
  // bar and the dimming view fade out and leave the grandparent screen's view.
  void dismissQuickActionModalView();

  // Sends the tab's search; `serviceList` names the services of an All-tab batch (joined with ",").
  virtual void searchAndGetData(const std::string& searchText, bool isRefreshSearchRequest,
                                const std::optional<std::string>& serviceList);
  // All tab: searches the next batch of `allUserServices`; nothing while a search of the table runs.
  void sendIncrementalLoadMoreCall();
  // The services of the user's list without stored results yet.
  std::vector<std::string> getServiceListForAllSearch() const;
  bool shouldNeedIncrementalLoadMoreCell(int section) const;
  bool shouldShowShimmerAnimation() const;
  void startShimmer();
  void stopShimmer(bool forceStop);
  // Reloads the table on a later main-queue turn.
  void reload();
  void selectDefaultItemIfIpad();
  // Next page of a section, once per row number; the check and the request are queued on the main
  // queue, where the search state lives.
  void fetchMoreResults(const IndexPath& indexPath);
  void loadMoreResults();
  void refreshSearch();
  void stopPullToRefresh();
  void retryForSearchResults();
  // The failure view's Retry: the search again, once while it runs, the placeholder rows showing
  // in the failure's place until its reply.
  void retryFailedSearch();

  // Portal, sort and filter switching.
  void allPortalToSingle(const std::shared_ptr<Portal>& portal) override;
  void singlePortalToAllPortal(const std::shared_ptr<Portal>& portal) override;
  void changeCurrentPortalTo(const std::shared_ptr<Portal>& portal) override;
  void changeSortBy(SortByType type, const std::shared_ptr<Portal>& portal,
                    const std::string& serviceName) override;
  void changeCurrentFilter(const std::shared_ptr<DropDownFilterModule>& filterModule,
                           const std::string& selectedFilterName) override;
  // The stored rows' own order; without rows, that of the service's filters, which the last search
  // sent.
  std::optional<SortByType> sortOfShownRows(const std::string& serviceName) const override;
  // All-portals mode: asks for the service's next portal set.
  void sendLoadMorePortalCall();
  // The filters every search of the table sends for the service.
  static FilterQuery getCurrentActiveFilters(const std::string& service);

  // The tab's service key.
  std::string tabService() const;
  bool isAllTab() const;

  // Sections and rows: the stored search state as the table shows it.
  int numberOfSections(platform::ui::TableView& tableView) override;
  int numberOfRows(platform::ui::TableView& tableView, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRow(platform::ui::TableView& tableView,
                                                          const IndexPath& indexPath) override;
  double heightForRow(platform::ui::TableView& tableView, const IndexPath& indexPath) override;
  double estimatedHeightForRow(platform::ui::TableView& tableView, const IndexPath& indexPath) override;
  void didEndDisplaying(platform::ui::TableView& tableView, platform::ui::TableViewCell& cell,
                        const IndexPath& indexPath) override;
  void prefetchRows(platform::ui::TableView& tableView, const std::vector<IndexPath>& indexPaths) override;
  // The cell of one row of the section model `item`.
  std::shared_ptr<platform::ui::TableViewCell> cellFor(const std::string& serviceName, const IndexPath& indexPath,
                                                       const std::shared_ptr<ServiceResultViewModel>& item);
  // The services with a non-empty portal map.
  static int getAllResultsSectionCount();
  // All tab: the service key of a section, "" beyond the services that have results.
  std::string allTabSectionName(int section);
  // The section model shown in a section of this table; none when nothing is stored for it.
  std::shared_ptr<ServiceResultViewModel> sectionModel(const std::string& service, int section) const;
  std::shared_ptr<platform::ui::TableViewCell> shimmerCell(const IndexPath& indexPath);
  std::shared_ptr<platform::ui::TableViewCell> loadMoreSectionShimmerCell(const IndexPath& indexPath);
  std::shared_ptr<platform::ui::TableViewCell> loadMoreTableViewShimmerCell();
  std::shared_ptr<platform::ui::TableViewCell> endOfTableViewCell();

  // Section headers and their heights.
  std::shared_ptr<platform::ui::View> viewForHeader(platform::ui::TableView& tableView, int section) override;
  double heightForHeader(platform::ui::TableView& tableView, int section) override;
  double estimatedHeightForHeader(platform::ui::TableView& tableView, int section);
  double heightForFooter(platform::ui::TableView& tableView, int section) override;
  std::shared_ptr<platform::ui::View> getShimmerHeaderCell(int section);
  std::shared_ptr<ShimmerHeaderCell> ShimmerHeaderView();
  // All tab, view all of a service header: moves the results screen to the service's tab.
  void toggleSection(platform::ui::View& header, const std::string& serviceName) override;

  // A tapped row opens its result.
  void didSelectRow(platform::ui::TableView& tableView, const IndexPath& indexPath) override;
  // The row tap, run for the table's own row: nothing for an empty index path or a row the table
  // does not have.
  void tapRow(const std::optional<IndexPath>& indexPath);

  // The service's start set, and its portals, back to their defaults (removed when it has none).
  static void restoreDefaultStartSet(const std::string& service);
  static void restoreDefaultPortals(const std::string& service);

 private:
  // Results asked for per page; a full page means the server has more.
  static constexpr int kResultsPerPage = 25;

  // What a search's reply is applied with.
  struct SearchReply {
    std::string searchKey;
    bool isRefreshSearchRequest = false;
    std::string searchText;
    int startSet = 0;
    // The query dispatch it was sent under.
    std::uint64_t dispatch = 0;
    // The order the request asked for, kept with the rows it brings.
    std::optional<SortByType> sort;
    // The services the request searched.
    std::vector<std::string> services;
  };

  std::weak_ptr<TableViewController> weakSelf() { return sharedAs<TableViewController>(); }
  // Whether the query a request was sent under is still the current one.
  static bool isCurrentDispatch(std::uint64_t dispatch);
  // Whether a search of the current query is under way: one of an earlier query never holds back
  // the newer query's.
  bool searchOfThisQueryRuns() const;
  // The reply to a search sent under `dispatch` came: the table's search ends when it is the last one sent.
  void searchReplied(std::uint64_t dispatch);
  // The section stored for the service's portal, if any.
  static std::shared_ptr<ServiceResultViewModel> storedSection(const std::string& service,
                                                               const IndexPath& portal);
  // One page of results to ask for; a page of 25 either way.
  struct PageRequest {
    std::string query;
    std::int64_t mentionedUserKUID = -1;
    std::optional<std::int32_t> startSet;
    std::optional<std::int32_t> startIndex;
    bool isScroll = false;
    std::string searchType;
    std::vector<std::string> services;
    FilterQuery filter;
  };
  // Through the search client's plain search family. `callback` runs on the main queue, where the
  // search state and the tables live, whichever thread the client answers on.
  static void sendSearch(const PageRequest& request, searchclient::SearchAPI::Callback callback);
  // Files each page of the reply's results as its portal's section, with the order its request
  // asked for, and moves the multi-portal start sets on past the sets the reply answered; a reply
  // without services leaves `service` no portal set.
  static void storeReplyPages(const searchclient::SearchResults& results, const std::string& service,
                              const std::string& searchText, int startSet, std::optional<SortByType> sort);
  void sendSearchRequest(const std::string& searchText, const std::optional<std::string>& serviceList,
                         bool isRefreshSearchRequest, std::uint64_t dispatch);

  // The screen that holds the table, when it is the results screen.
  std::shared_ptr<SearchResultsViewController> resultsScreen();
  std::shared_ptr<platform::ui::ViewController> parentScreen();
  // Every other tab of the results screen, or its first All tab only.
  void reloadOtherTabs(bool allTabOnly);
  // A refresh's reply stands for all its services hold now: the stored sections it asked for again
  // go before it is stored, so that what it no longer brings (a record deleted meanwhile) goes too.
  void forgetSectionsARefreshReplaces(const std::vector<std::string>& services) const;
  void handleSearchReply(const SearchReply& reply,
                         const std::shared_ptr<searchclient::SearchResponse>& response,
                         const std::optional<searchclient::SearchError>& error);
  // A failed search or portal set: the error view unless the All tab still has sections to show.
  void handleSearchError(const std::optional<searchclient::SearchError>& error, const std::string& searchKey);
  // The failure of a search or a page whose rows stay on screen: the snackbar, whose Retry runs
  // `retry`, until its time ends or a later request of the table works.
  void tellSearchFailed(std::function<void()> retry);
  // A refresh or a next page of the table worked: the failure the snackbar told of no longer holds.
  void takeAwayFailureSnackbar();
  void updateSearchBar();
  void searchAgain();

  // Whether the tab's service shows all its portals, one section per portal set.
  bool isAllPortalsMode() const;
  // Lays the view out and starts its shimmer.
  void shimmerOn(const std::shared_ptr<platform::ui::View>& view);
  // Whether the service's tab has the portal, filter and sort header.
  static bool isPortalOrSortService(const std::string& service);
  std::shared_ptr<platform::ui::View> allTabHeader(int section);
  std::shared_ptr<platform::ui::View> serviceTabHeader(int section);
  // The header of a portal's section in all-portals mode; none when it cannot be dequeued.
  std::shared_ptr<platform::ui::View> portalHeader(int section);
  // Shows a callout beside or over the results, on a later main-queue turn.
  void presentCalloutVC(const std::shared_ptr<platform::ui::ViewController>& calloutVC);

  std::shared_ptr<KSShimmerAnimation> shimmerAnimation_;
  std::shared_ptr<SnackbarUtils::ShownMessage> failureSnackbar_;
  // The next page asked for at `lastLoadMoreIndex` failed.
  bool nextPageFailed_ = false;
  // The query dispatch of the search last sent.
  std::uint64_t searchInProgressDispatch_ = 0;
  // A Retry's search runs: its reply ends the placeholder rows as a first search's does.
  bool retryRuns_ = false;
};

}  // namespace searchkit
