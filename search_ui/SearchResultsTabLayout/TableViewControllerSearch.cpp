/*
 * Runs the searches behind a results tab and turns their replies into the stored sections that the
 * table draws. searchAndGetData notes the running search, sendSearchRequest builds and sends it,
 * and handleSearchReply stores the pages or passes a failure to handleSearchError. The stores are
 * static members of SearchResultsViewModel and so shared between tabs; a dispatch number taken at
 * the start tells whether a reply still belongs to the current query. The All tab works through
 * allUserServices in batches, while fetchMoreResults and loadMoreResults extend the one portal
 * selected on a tab.
 */
#include <algorithm>
#include <sstream>
#include <utility>

#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Application.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/TableViewDelegate.h"
#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_client/KeloSearchClientKit.h"
#include "search_client/Model/Search/Results/MultiPortalSearchResults.h"
#include "search_client/Model/Search/Results/SearchResults.h"
#include "search_client/Search/SearchAPI.h"
#include "search_client/Search/SearchError.h"
#include "search_client/Search/SearchQuery.h"
#include "search_client/Search/SearchRequestParams.h"
#include "search_client/Search/SearchResponse.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/Constants/SearchKitConstants.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Listeners/ResultActionListener.h"
#include "search_ui/Listeners/SearchKitEventListeners.h"
#include "search_ui/Models/ViewModel/ResultViewModelUtil.h"
#include "search_ui/Models/ViewModel/ServiceResultViewModel.h"
#include "search_ui/Navigation/KSSplitViewUtil.h"
#include "search_ui/SearchResults/MultiPortalResultViewModel.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/SearchResults/TableViewHelper.h"
#include "search_ui/SearchResultsTabLayout/TableViewController.h"
#include "search_ui/UserPrefManager.h"
#include "search_ui/Utils/ApplicationExtensions.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/Utils/RequestUser.h"
#include "search_ui/Utils/SearchKitLogger.h"
#include "search_ui/Utils/SnackbarUtils.h"
#include "search_ui/Views/LoadingViewTableViewCell.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;
namespace client = searchclient;
using State = SearchResultsViewModel;
using Services = client::KSClientServiceNameConstants;

std::optional<std::int64_t> currentUserId() {
  return KeloSearchKit::kuidNumber(KeloSearchKit::sharedInstance()->getCurrentUserKUID());
}

// "a,b" gives two keys and an empty string gives none. An empty piece between two commas is kept
// as an empty key.
std::vector<std::string> splitServices(const std::string& joined) {
  std::vector<std::string> keys;
  std::stringstream stream(joined);
  for (std::string key; std::getline(stream, key, ',');) keys.push_back(key);
  return keys;
}

// The All tab asks for every service's first portal set with the default filters. The rows a
// service's own tab shows for the portal a person chose on a service of several portals were asked
// with that portal's filters and sort (a saved search run again, say), and stay what the tab and its
// sort sheet show. Every other service's rows are the All tab's to replace.
bool keepsChosenPortalRows(const std::string& replyTab, const std::string& service,
                           const ui::IndexPath& portal) {
  if (replyTab != Services::All || !MultiPortalUtil::isMultiPortal(service)) return false;
  const auto index = State::serviceToSelectedPortalIndex.find(service);
  if (index == State::serviceToSelectedPortalIndex.end() || index->second != portal) return false;
  const auto chosen = State::serviceToSelectedPortalValue.find(service);
  if (chosen == State::serviceToSelectedPortalValue.end() || !chosen->second) return false;
  // Protection needs rows to protect: if the chosen portal has no stored rows, the All tab's reply
  // may fill it.
  const auto entry = ResultViewModelUtil::storedEntry(service, portal);
  return entry && entry->serviceSections && !entry->serviceSections->searchResults().empty();
}

// A service whose portal map is present but empty counts as having nothing stored.
bool hasStoredSections(const std::string& service) {
  const auto found = State::serviceMultiPortalSections.find(service);
  return found != State::serviceMultiPortalSections.end() && !found->second.empty();
}

}  // namespace

bool TableViewController::isAllTab() const { return tabService() == Services::All; }

std::shared_ptr<ServiceResultViewModel> TableViewController::storedSection(const std::string& service,
                                                                           const IndexPath& portal) {
  const auto entry = ResultViewModelUtil::storedEntry(service, portal);
  return entry ? entry->serviceSections : nullptr;
}

// The callback runs on the main queue, after this method has returned, and is skipped if the user
// changed since sending. Start set and start index are sent only when given: a first search passes
// index 0, while a next page passes the number of rows shown and no start set.
void TableViewController::sendSearch(const PageRequest& request, client::SearchAPI::Callback callback) {
  const auto api = client::KeloSearchClientKit::sharedInstance()->getSearchAPI();
  if (!api) return;
  auto query = std::make_shared<client::SearchQuery>();
  query->setQuery(request.query);
  query->setMentionedUserKUID(request.mentionedUserKUID);
  client::SearchRequestParams::SearchRequestParamsBuilder builder;
  builder.setSearchQuery(query);
  if (request.startSet) builder.setStartSet(*request.startSet);
  if (request.startIndex) builder.setStartIndex(*request.startIndex);
  builder.setNumberOfResults(kResultsPerPage)
      .setScroll(request.isScroll)
      .setSearchType(request.searchType)
      .setSearchFilter(request.filter)
      .setServicesToSearch(request.services);
  // Results are shown to the user they were searched for alone: once another is signed in (a
  // switch, a sign-out), a late reply is dropped.
  // The client answers a failure on the thread that found it.
  api->search(*builder.build(), [callback = std::move(callback), user = RequestUser::current()](
                                    std::shared_ptr<client::SearchResponse> response,
                                    std::optional<client::SearchError> error) {
    platform::DispatchQueue::main()->async([callback, user, response = std::move(response), error = std::move(error)] {
      if (user.isStillCurrent()) callback(response, error);
    });
  });
}

bool TableViewController::isCurrentDispatch(std::uint64_t dispatch) {
  return dispatch == State::searchDispatchCount;
}

// The flag alone is not enough. It may still be up for a search whose query has since been
// replaced, so the number noted at its start must also match the current one.
bool TableViewController::searchOfThisQueryRuns() const {
  return inCrementalSearchInProgress && isCurrentDispatch(searchInProgressDispatch_);
}

// A late reply must not clear the flag of a newer search. If search 4 is followed by search 5, the
// reply to 4 leaves the flag up and the reply to 5 lowers it.
void TableViewController::searchReplied(std::uint64_t dispatch) {
  if (dispatch == searchInProgressDispatch_) inCrementalSearchInProgress = false;
}

// A service without a default loses its entry, so no start set from an earlier search is left
// behind.
void TableViewController::restoreDefaultStartSet(const std::string& service) {
  const auto& defaults = MultiPortalUtil::serviceToStartSetDefaultValues();
  if (const auto found = defaults.find(service); found != defaults.end()) {
    State::serviceToStartSet[service] = found->second;
  } else {
    State::serviceToStartSet.erase(service);
  }
}

// storeReplyPages marks portals as searched in the shared map; this puts the default entries back
// in their place. The defaults are held in a local object, so the matching entry can be moved out
// of it.
void TableViewController::restoreDefaultPortals(const std::string& service) {
  auto defaults = MultiPortalUtil::serviceToPortalsDefaultValues();
  auto& portals = State::serviceToPortalsValues();
  if (const auto found = defaults.find(service); found != defaults.end()) {
    portals[service] = std::move(found->second);
  } else {
    portals.erase(service);
  }
}

// Starts a first search, a refresh or a batch of further services. A refresh puts the start sets
// and portals it will ask for back to their defaults, while the other kinds leave them alone and
// show the shimmer. Sending is queued on the main thread with the dispatch number read here, so a
// query change in between makes the reply count as outdated.
void TableViewController::searchAndGetData(const std::string& searchText, bool isRefreshSearchRequest,
                                           const std::optional<std::string>& serviceList) {
  const auto dispatch = State::searchDispatchCount;
  inCrementalSearchInProgress = true;
  searchInProgressDispatch_ = dispatch;
  // No row has index -1, so after this fetchMoreResults may ask for a next page at any loading row
  // again.
  lastLoadMoreIndex = -1;
  const auto service = tabService();
  if (isRefreshSearchRequest) {
    stopShimmer(false);
    if (isAllTab()) {
      State::setServiceToPortalsValues(MultiPortalUtil::serviceToPortalsDefaultValues());
      State::serviceToStartSet = MultiPortalUtil::serviceToStartSetDefaultValues();
      State::serviceToSortBySelectedValues = MultiPortalUtil::serviceToSortByDefaultValues();
      reloadOtherTabs(false);
      allUserServices = getServiceListForAllSearch();
    } else {
      restoreDefaultStartSet(service);
      const auto selected = State::serviceToSelectedPortalIndex.find(service);
      // Section -1 stands for all portals together. With a single portal chosen, the portals'
      // searched marks are left as they are, because the refresh asks for that portal alone.
      if (selected != State::serviceToSelectedPortalIndex.end() && selected->second.section == -1) {
        restoreDefaultPortals(service);
      }
    }
  } else {
    stopShimmerAnimation = false;
    performUIUpdatesOnMain([weak = weakSelf()] {
      if (const auto table = weak.lock()) {
        table->startShimmer();
        table->reload();
      }
    });
  }
  performUIUpdatesOnMain([weak = weakSelf(), searchText, serviceList, isRefreshSearchRequest, dispatch] {
    if (const auto table = weak.lock())
      table->sendSearchRequest(searchText, serviceList, isRefreshSearchRequest, dispatch);
  });
}

// The search key is the batch's joined list if there is one, otherwise the tab's service. A batch
// "a,b" stays a single element of `services`, while the All tab's own key is replaced by the
// user's service list, which is empty when no user id is known.
void TableViewController::sendSearchRequest(const std::string& searchText,
                                            const std::optional<std::string>& serviceList,
                                            bool isRefreshSearchRequest, std::uint64_t dispatch) {
  const auto service = tabService();
  const auto searchKey = serviceList.value_or(service);
  std::vector<std::string> services{searchKey};
  if (searchKey == Services::All) {
    const auto user = currentUserId();
    services = user ? UserPrefManager::getUserServiceList(*user) : std::vector<std::string>{};
  }
  if (isAllTab() && serviceList) {
    // Services leave the waiting list when their batch is sent, not when it is answered. With a,
    // b, c, d waiting, sending "a,b" leaves c and d for the next batch.
    for (const auto& key : splitServices(*serviceList)) std::erase(allUserServices, key);
  }
  // The All tab and the all portals mode begin at set 0, and a single chosen portal begins at its
  // own section. For a service without several portals no start set is sent, and the reply record
  // then carries 0.
  std::optional<int> startSet;
  if (MultiPortalUtil::isMultiPortal(service) || isAllTab()) {
    const auto selected = State::serviceToSelectedPortalIndex.find(service);
    const bool allPortals =
        selected != State::serviceToSelectedPortalIndex.end() && selected->second.section == -1;
    startSet =
        allPortals || isAllTab() ? 0 : MultiPortalUtil::getSelectedPortalFor(service, 0, false).section;
  }
  const PageRequest request{searchText, State::ResultVC::KUID,           startSet, 0, false, searchKey,
                            services,   getCurrentActiveFilters(service)};
  // The record keeps what held when the request was sent. The sort in particular is taken from the
  // request's filter, so the rows are labelled with the order they were asked in, even if the
  // person picks another one before the reply arrives.
  const SearchReply reply{searchKey, isRefreshSearchRequest, searchText, startSet.value_or(0),
                          dispatch,  MultiPortalUtil::sortOf(request.filter), services};
  sendSearch(request, [weak = weakSelf(), reply](std::shared_ptr<client::SearchResponse> response,
                                                 std::optional<client::SearchError> error) {
    if (const auto table = weak.lock()) table->handleSearchReply(reply, response, error);
  });
}

// Stores each portal page that has rows and then moves the service's start set on to what is still
// unsearched. Pages without rows are not stored but still count as answered. A start set of -1
// means that no further set is left to ask for, which is also the result for the tab's service
// when the reply holds no services.
void TableViewController::storeReplyPages(const client::SearchResults& results, const std::string& service,
                                          const std::string& searchText, int startSet,
                                          std::optional<SortByType> sort) {
  const auto& map = results.serviceToMultiPortalDataMap();
  if (map.empty()) State::serviceToStartSet[service] = -1;
  static const State::PortalMap kNoPortals;
  for (const auto& [key, pages] : map) {
    const auto& all = State::serviceToPortalsValues();
    const auto held = all.find(key);
    const auto& portals = held == all.end() ? kNoPortals : held->second;
    for (const auto& [portal, page] : pages) {
      const bool hasRows = page && !page->results().empty();
      if (hasRows && !keepsChosenPortalRows(service, key, portal)) {
        // A full page is taken as a sign of more results: with pages of 20, a page of 20 rows
        // offers a next page and one of 19 does not.
        ResultViewModelUtil::storeServiceResultViewModel(portal, portal, key, searchText, page->results(),
                                                         page->results().size() > kResultsPerPage - 1,
                                                         page->metaData());
        if (const auto stored = ResultViewModelUtil::storedEntry(key, portal)) stored->sortedBy = sort;
      }
      // Every set the reply answered counts as searched, also when only one portal holds rows:
      // otherwise the next portal set asked for would be this one again.
      for (int set = startSet; set <= portal.section; ++set) {
        // A set covers rows 0 and 1 of its section. If the search began at set 0 and a portal in
        // section 2 is in the reply, both rows of sections 0, 1 and 2 are marked; positions
        // without a portal are passed over.
        for (const int row : {0, 1}) {
          if (const auto found = portals.find(ui::IndexPath{set, row}); found != portals.end() && found->second) {
            found->second->isSearched = true;
          }
        }
      }
      if (MultiPortalUtil::isMultiPortal(key)) {
        // The first portal in map order that is not yet searched decides the next set. If sections
        // 0 and 1 are done and 2 is not, the start set becomes 2.
        const auto unsearched = std::find_if(portals.begin(), portals.end(), [](const auto& entry) {
          return entry.second && !entry.second->isSearched;
        });
        State::serviceToStartSet[key] = unsearched == portals.end() ? -1 : unsearched->first.section;
      }
    }
  }
}

// Must run before storeReplyPages, which skips empty pages: a portal that no longer has results
// would otherwise keep its old rows after a refresh. What is dropped matches what was asked for,
// namely all but the protected rows on the All tab, every portal in all portals mode, or just the
// selected portal.
void TableViewController::forgetSectionsARefreshReplaces(const std::vector<std::string>& services) const {
  const auto tab = tabService();
  for (const auto& service : services) {
    const auto stored = State::serviceMultiPortalSections.find(service);
    if (stored == State::serviceMultiPortalSections.end()) continue;
    auto& portals = stored->second;
    if (isAllTab()) {
      std::erase_if(portals, [&](const auto& entry) { return !keepsChosenPortalRows(tab, service, entry.first); });
    } else if (isAllPortalsMode()) {
      portals.clear();
    } else {
      // One portal shown: the refresh asked for that portal alone.
      portals.erase(MultiPortalUtil::getSelectedPortalFor(service, 0, false));
    }
    // The service's entry goes with its last portal, because other code here takes the size of
    // this map as the number of services that have sections.
    if (portals.empty()) State::serviceMultiPortalSections.erase(stored);
  }
}

// Order matters here. The running flag is settled first, even for a reply that is then dropped as
// outdated. Failures leave before any section is touched, and old sections are forgotten just
// before the new pages are stored, so a failed refresh on the All tab can keep what it showed.
void TableViewController::handleSearchReply(const SearchReply& reply,
                                            const std::shared_ptr<client::SearchResponse>& response,
                                            const std::optional<client::SearchError>& error) {
  searchReplied(reply.dispatch);
  if (!isCurrentDispatch(reply.dispatch)) {
    SearchKitLogger::debugLog("A reply to an earlier query of " + reply.searchKey + " is dropped");
    return;
  }
  // Reading the mark also clears it, so a retry affects one reply. An outdated reply returns above
  // and leaves the mark for the current one.
  const bool retried = std::exchange(retryRuns_, false);
  if (error) {
    handleSearchError(error, reply.searchKey);
    return;
  }
  // A batch of further services renews nothing that failed; a refresh or a retry does.
  if (reply.isRefreshSearchRequest) takeAwayFailureSnackbar();
  const auto service = tabService();
  if (response && response->searchResults()) {
    // The selection returns to its defaults before sections are forgotten, so
    // keepsChosenPortalRows compares against the default portals from here on.
    if (isAllTab() && reply.isRefreshSearchRequest) {
      State::serviceToSelectedPortalIndex = MultiPortalUtil::serviceToSelectedPortalDefaultValues();
      State::serviceToStartSet = MultiPortalUtil::serviceToStartSetDefaultValues();
    }
    if (reply.isRefreshSearchRequest) forgetSectionsARefreshReplaces(reply.services);
    storeReplyPages(*response->searchResults(), service, reply.searchText, reply.startSet, reply.sort);
  }
  if ((!reply.isRefreshSearchRequest || retried) && parentScreen()) {
    // While services are still waiting, the shimmer ends only once enough sections are stored (see
    // stopShimmer). With none waiting nothing more will come, so it ends at once.
    if (!allUserServices.empty()) {
      stopShimmer(false);
    } else {
      stopShimmerAnimation = true;
    }
    TableViewHelper::updateTableViewBGStatusAfterSearch(sharedAs<TableViewController>());
  }
  performUIUpdatesOnMain([weak = weakSelf()] {
    const auto table = weak.lock();
    if (!table) return;
    // A batch can come back without any rows. As long as nothing is stored, the next batch is
    // requested straight away, since there is no section yet whose end could be scrolled to. When
    // the waiting list is empty, the shimmer stops instead.
    if (table->isAllTab() && table->isIncrementalLoading && State::serviceMultiPortalSections.empty()) {
      if (!table->allUserServices.empty()) {
        table->sendIncrementalLoadMoreCall();
      } else {
        table->stopShimmerAnimation = true;
      }
    }
    table->stopPullToRefresh();
    if (table->isAllTab()) {
      State::FilterSections.clear();
      table->reloadOtherTabs(false);
    } else {
      table->reloadOtherTabs(true);
    }
    table->reload();
    TableViewHelper::updateTableViewBGStatusAfterSearch(table);
  });
}

// The outcome depends on what can still be shown. The All tab with stored sections keeps them and
// offers Retry in a snackbar. A service tab drops its sections, and it, like an All tab with
// nothing stored, shows the error view in the table.
void TableViewController::handleSearchError(const std::optional<client::SearchError>& error,
                                            const std::string& searchKey) {
  stopPullToRefresh();
  stopShimmerAnimation = true;
  // A service tab's failure ends its portal sets whatever the cause: its message and Retry take the
  // sections' place, and Retry begins the sets anew. Left open, the drawing behind the message would
  // ask for the next set at once and cover the failure with rows.
  const bool endsPortalSets =
      error && (!isAllTab() || error->getErrorCode() != client::APIRequestErrorCode::SERVER_ERROR);
  if (endsPortalSets && MultiPortalUtil::isMultiPortal(searchKey)) State::serviceToStartSet[searchKey] = -1;
  performUIUpdatesOnMain([weak = weakSelf()] {
    const auto table = weak.lock();
    if (!table) return;
    table->stopShimmerAnimation = true;
    table->reload();
    if (table->isAllTab()) {
      // The stored sections stay, but the person who asked must hear that they were not renewed.
      if (!State::serviceMultiPortalSections.empty()) {
        return table->tellSearchFailed([weak] {
          if (const auto shown = weak.lock()) shown->retryForSearchResults();
        });
      }
    } else {
      State::serviceMultiPortalSections.erase(table->tabService());
    }
    TableViewHelper::SearchResultError(table, SearchResultErrorType::unKnown);
    table->tableView()->setSeparatorStyle(ui::TableViewSeparatorStyle::none);
  });
}

// The snackbar is kept so that a later successful refresh or next page can remove it through
// takeAwayFailureSnackbar.
void TableViewController::tellSearchFailed(std::function<void()> retry) {
  failureSnackbar_ = SnackbarUtils::showMessageWithAction(I18NUtil::ErrorMessages::RequestFailedTryAgainLater(),
                                                          I18NUtil::ErrorMessages::Retry(), std::move(retry));
}

void TableViewController::takeAwayFailureSnackbar() {
  // The member is emptied as it is read, so a second call finds nothing to take away.
  if (const auto shown = std::exchange(failureSnackbar_, nullptr)) shown->takeAway();
}

void TableViewController::sendIncrementalLoadMoreCall() {
  // One batch at a time: a batch asked for while a search runs would take the same services again.
  if (allUserServices.empty() || searchOfThisQueryRuns()) return;
  // A negative batch size is raised to 0 before the cast, which would otherwise turn it into a
  // huge unsigned number. With 7 services waiting and 3 per call, the batches hold 3, 3 and 1.
  const auto count = std::min<std::size_t>(
      allUserServices.size(), static_cast<std::size_t>(std::max(noOfServicePerCallInIncrementalLoading, 0)));
  std::string joined;
  for (std::size_t index = 0; index < count; ++index) {
    joined += (index ? "," : "") + allUserServices[index];
  }
  searchAndGetData(State::ResultVC::searchText, false, joined);
}

// Gives the services that still lack sections, in the user's order. A leading All entry is a tab
// and not a service to search, so it is removed. Without a known user or a stored order the list
// is empty and no batches follow.
std::vector<std::string> TableViewController::getServiceListForAllSearch() const {
  const auto user = currentUserId();
  auto ordered =
      user ? UserPrefManager::getOrderedServiceListForUser(*user).value_or(std::vector<std::string>{})
           : std::vector<std::string>{};
  if (isAllTab() && !ordered.empty() && ordered.front() == Services::All) ordered.erase(ordered.begin());
  std::erase_if(ordered, [](const std::string& key) { return hasStoredSections(key); });
  return ordered;
}

// The loading cell belongs to the last stored section and needs at least three of them. With 6
// entries listed, 3 stored services show it under section 2, but 5 do not: one entry is
// subtracted, as the list can begin with the All tab itself. It also needs services waiting or a
// search running.
bool TableViewController::shouldNeedIncrementalLoadMoreCell(int section) const {
  const auto user = currentUserId();
  const auto ordered = user ? UserPrefManager::getOrderedServiceListForUser(*user) : std::nullopt;
  const int stored = static_cast<int>(State::serviceMultiPortalSections.size());
  const int listed = ordered ? static_cast<int>(ordered->size()) : 0;
  return stored >= 3 && section == stored - 1 && isAllTab() && stored < listed - 1 &&
         (!allUserServices.empty() || searchOfThisQueryRuns());
}

bool TableViewController::shouldShowShimmerAnimation() const {
  if (stopShimmerAnimation) return false;
  if (isAllTab()) return getAllResultsSectionCount() < 4;
  const auto service = tabService();
  const auto selected = State::serviceToSelectedPortalIndex.find(service);
  // Without one particular portal selected, any stored section ends the shimmer. With one
  // selected, only that portal's rows count, so rows of a sibling portal do not hide that it is
  // still loading.
  if (!MultiPortalUtil::isMultiPortal(service) || selected == State::serviceToSelectedPortalIndex.end() ||
      selected->second.section == -1) {
    return !hasStoredSections(service);
  }
  const auto section = storedSection(service, selected->second);
  return !section || section->searchResults().empty();
}

// Only clears the background so that it does not show behind the shimmer. Whether rows shimmer is
// decided by stopShimmerAnimation, which callers reset beforehand.
void TableViewController::startShimmer() { tableView()->setBackgroundView(nullptr); }

// Without force, the All tab stops only from 3 stored sections on; with 2 the flag is set to
// false, so this call can also allow the shimmer again.
void TableViewController::stopShimmer(bool forceStop) {
  if (forceStop || !isAllTab()) {
    stopShimmerAnimation = true;
  } else {
    stopShimmerAnimation = getAllResultsSectionCount() > 2;
  }
}

// The default item is picked after reloadData, since it relies on the section names and row counts
// of the new content, and not while placeholders are shown.
void TableViewController::reload() {
  performUIUpdatesOnMain([weak = weakSelf()] {
    const auto table = weak.lock();
    if (!table) return;
    table->tableView()->reloadData();
    if (!table->shouldShowShimmerAnimation()) table->selectDefaultItemIfIpad();
  });
}

// Fills the detail side on an iPad with a full-width split view. The checks run from no sections,
// through still loading, to a service without callouts, and each shows a text or an empty detail.
// Selecting row 0 of section 0 comes last, when that row is known to belong to a real result
// section.
void TableViewController::selectDefaultItemIfIpad() {
  if (ui::Application::shared().traitCollection().userInterfaceIdiom != ui::UserInterfaceIdiom::pad ||
      isSplitOrSlideOver() || !splitViewController()) {
    return;
  }
  const auto self = sharedAs<TableViewController>();
  const auto table = tableView();
  if (table->numberOfSections() == 0) {
    KSSplitViewUtil::ShowDetailVC(self, "");
    return;
  }
  if (shouldShowShimmerAnimation()) {
    KSSplitViewUtil::ShowDetailVC(self, isAllTab() ? "Searching across all Kelo apps." : "");
    return;
  }
  auto service = tabService();
  if (isAllTab()) {
    // The drawing of the sections keeps the cache; the reload before this call refills it.
    const auto first = allTabSectionNamesCache.find(0);
    if (first == allTabSectionNamesCache.end()) {
      KSSplitViewUtil::ShowDetailVC(self, "");
      return;
    }
    service = first->second;
  }
  static const std::vector<std::string> kNoCallout = {
      Services::Jabbro, Services::Documents, Services::HelpPages, Services::Buildr, Services::Chartr};
  if (std::find(kNoCallout.begin(), kNoCallout.end(), service) != kNoCallout.end()) {
    KSSplitViewUtil::ShowDetailVC(self, SearchKitConstants::iPadConstants::NoCalloutSupportMsg(service));
    return;
  }
  const ui::IndexPath first{0, 0};
  table->selectRow(first, false, ui::TableViewScrollPosition::none);
  // The delegate is called directly so that the selected row also opens its detail.
  if (const auto delegate = table->delegate()) delegate->didSelectRow(*table, first);
}

// Asks for a next page when the row drawn is the loading row, whose index equals the row count: 20
// results fill rows 0 to 19, so row 20 triggers it. Remembering that index keeps repeated drawing
// of the same row from sending the request again.
void TableViewController::fetchMoreResults(const IndexPath& indexPath) {
  // On the main queue, where the search state lives; still later, as the drawing asks for it.
  performUIUpdatesOnMain([weak = weakSelf(), indexPath] {
    const auto table = weak.lock();
    if (!table) return;
    const auto portal = MultiPortalUtil::getSelectedPortalFor(table->tabService(), indexPath.section, false);
    const auto section = storedSection(table->tabService(), portal);
    if (section && table->lastLoadMoreIndex != indexPath.row && section->hasMoreResults() &&
        static_cast<int>(section->rowCount()) == indexPath.row) {
      table->lastLoadMoreIndex = indexPath.row;
      table->nextPageFailed_ = false;
      table->loadMoreResults();
    }
  });
}

// Continues the stored section with its own query and the number of rows shown as start index, so
// 20 rows lead to a request from index 20. The portal and loading row are fixed at sending time,
// because the selection may change and the row count grows before the reply is handled.
void TableViewController::loadMoreResults() {
  const auto service = tabService();
  const auto portal = MultiPortalUtil::getSelectedPortalFor(service, 0, false);
  const auto section = storedSection(service, portal);
  if (!section) return;
  const auto dispatch = State::searchDispatchCount;
  const auto sectionService = section->serviceName();
  const auto rowsShown = static_cast<std::int32_t>(section->searchResults().size());
  const PageRequest request{
      section->searchQuery(), State::ResultVC::KUID,           std::nullopt, rowsShown, true, sectionService,
      {sectionService},       getCurrentActiveFilters(service)};
  const int loadingRow = static_cast<int>(section->rowCount());
  sendSearch(request,
             [weak = weakSelf(), sectionService, portal, loadingRow, dispatch](
                 std::shared_ptr<client::SearchResponse> response, std::optional<client::SearchError> error) {
               const auto table = weak.lock();
               if (!table || !isCurrentDispatch(dispatch)) return;
               const auto stopSpinner = [weak, loadingRow] {
                 const auto shown = weak.lock();
                 if (!shown) return;
                 // The cell lookup yields nothing when the loading row is off screen, and then
                 // there is no spinner to stop.
                 const auto cell = std::dynamic_pointer_cast<LoadingViewTableViewCell>(
                     shown->tableView()->cellForRow({0, loadingRow}));
                 if (const auto indicator = cell ? cell->activityIndicator.lock() : nullptr)
                   indicator->stopAnimating();
               };
               if (error) {
                 performUIUpdatesOnMain([weak, stopSpinner] {
                   const auto shown = weak.lock();
                   if (!shown) return;
                   shown->stopShimmerAnimation = true;
                   stopSpinner();
                   // Scrolled out of sight and back, the row asks once more (see didEndDisplaying).
                   shown->nextPageFailed_ = true;
                   // Retry does not send the request itself. It forgets the remembered row and
                   // reloads, so drawing the loading row leads back through fetchMoreResults.
                   shown->tellSearchFailed([weak] {
                     if (const auto again = weak.lock()) {
                       again->lastLoadMoreIndex = -1;
                       again->reload();
                     }
                   });
                 });
                 return;
               }
               if (!response || !response->searchResults()) return;
               const auto& map = response->searchResults()->serviceToMultiPortalDataMap();
               const auto pages = map.find(sectionService);
               if (pages == map.end()) return;
               ResultViewModelUtil::appendNextPage(sectionService, portal, pages->second);
               table->takeAwayFailureSnackbar();
               performUIUpdatesOnMain([weak, stopSpinner] {
                 // The spinner is stopped before the reload, while the remembered index still
                 // points at the loading row. Afterwards the same index belongs to the first of
                 // the appended results.
                 stopSpinner();
                 if (const auto shown = weak.lock()) shown->reload();
               });
             });
  if (const auto listener = KeloSearchKit::sharedInstance()->searchKitEventListeners()) {
    if (const auto results = listener->getResultActionListener()) {
      // The reply is delivered later on the main queue, so this counts the pages present before
      // the new one arrives: 40 rows at 20 per page report 2.
      results->onResultPagination(
          service, static_cast<std::int32_t>(section->searchResults().size() / kResultsPerPage));
    }
  }
}

void TableViewController::refreshSearch() {
  performUIUpdatesOnMain([weak = weakSelf()] {
    const auto table = weak.lock();
    if (!table) return;
    // The title changes only if the person pulled the table. A refresh started by Retry leaves the
    // control as it is.
    if (const auto& control = table->tableView()->refreshControl(); control && control->isRefreshing()) {
      control->setHidden(false);
      control->setAttributedTitle(ui::AttributedString(I18NUtil::ResultVC::TableViewMessages::Searching()));
    }
    table->searchAndGetData(State::ResultVC::searchText, true, std::nullopt);
  });
}

// The control is hidden even when it is not spinning; refreshSearch shows it again during a pull.
// The title goes back to its resting text only when a running refresh is ended.
void TableViewController::stopPullToRefresh() {
  performUIUpdatesOnMain([weak = weakSelf()] {
    const auto table = weak.lock();
    const auto& control = table ? table->tableView()->refreshControl() : nullptr;
    if (!control) return;
    control->setHidden(true);
    if (control->isRefreshing()) {
      control->endRefreshing();
      control->setAttributedTitle(
          ui::AttributedString(I18NUtil::ResultVC::TableViewMessages::PullToRefresh()));
    }
  });
}

// The snackbar can outlive the results screen, so a Retry pressed after the screen has gone does
// nothing.
void TableViewController::retryForSearchResults() {
  if (resultsScreen()) refreshSearch();
}

// Starts a refresh that looks like a first search. The shimmer flag must be reset after
// searchAndGetData, because its refresh path calls stopShimmer, which would switch the
// placeholders off again. The retry mark makes handleSearchReply end the shimmer, a step it skips
// for ordinary refreshes.
void TableViewController::retryFailedSearch() {
  if (searchOfThisQueryRuns()) return;
  searchAndGetData(State::ResultVC::searchText, true, std::nullopt);
  retryRuns_ = true;
  stopShimmerAnimation = false;
  startShimmer();
  reload();
}

}  // namespace searchkit
