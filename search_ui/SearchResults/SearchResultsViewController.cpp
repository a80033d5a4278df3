/*
 * Runs the results screen: it supplies the pager's tabs in the user's service order, keeps them in
 * step with that order, and starts the search of the current tab. When the download notification
 * arrives or the screen is about to appear, the tabs are compared with the stored order. A
 * difference raises two static flags in the view model, one for altered tabs and one for a first
 * search still due. A visible screen rebuilds and searches at once, while a hidden one leaves the
 * flags up until it appears.
 */
#include "search_ui/SearchResults/SearchResultsViewController.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "search_ui/Constants/SearchKitConstants.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchResults/ResultVCSearchBar.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/SearchResultsTabLayout/TableViewController.h"
#include "search_ui/ThemeService.h"
#include "search_ui/UserPrefManager.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/WidgetData/WidgetDataFailure.h"

namespace searchkit {

namespace ui = platform::ui;
using ResultVC = SearchResultsViewModel::ResultVC;

// Returns the pages in the order of the user's service list. With tables A, B, C and the list C,
// X, A the result is C, A: a service without a table is skipped, and a table that is not listed
// gets no tab. Without an account number or a list, all tables are returned in their own order.
std::vector<std::shared_ptr<ui::ViewController>> SearchResultsViewController::viewControllersFor(
    ChildViewController&) {
  const auto tables = SearchResultsViewModel::UserPrefOrder();
  const auto account = KeloSearchKit::kuidNumber(KeloSearchKit::sharedInstance()->getCurrentUserKUID());
  const auto ordered = account ? UserPrefManager::getOrderedServiceListForUser(*account) : std::nullopt;
  std::vector<std::shared_ptr<ui::ViewController>> pages;
  if (!ordered) return {tables.begin(), tables.end()};
  for (const auto& service : *ordered) {
    for (const auto& table : tables) {
      if (table->itemInfo.serviceName == service) pages.push_back(table);
    }
  }
  return pages;
}

// Each sheet is dismissed itself: with nothing presented any more the screen would dismiss itself.
void SearchResultsViewController::mailComposeControllerDidFinish(ui::MailComposeViewController& controller,
                                                                 ui::MailComposeResult,
                                                                 const std::optional<platform::Error>&) {
  controller.dismiss(true);
}

void SearchResultsViewController::productViewControllerDidFinish(ui::StoreProductViewController& controller) {
  controller.dismiss(true);
}

void SearchResultsViewController::viewDidLoad() {
  // The screen is its own pager's source and listener; held weakly by the pager.
  const auto self = sharedAs<SearchResultsViewController>();
  // Set before the base class loads, so that the source and listeners are already in place when
  // its own set-up runs.
  datasource = self;
  delegate = self;
  tabSwitchDelegate = self;
  TabBarViewController::viewDidLoad();
  view()->setBackgroundColor(ThemeService::sharedInstance().theme()->viewBackGroundColor());
  downloadObservation_ = platform::NotificationCenter::defaultCenter().addObserver(
      SearchKitConstants::CustomNotificationNames::WidgetDataDownloadComplete, nullptr,
      [weak = std::weak_ptr(self)](const platform::Notification&) {
        // The notification's work is passed to the main queue, as it touches views. The weak
        // pointer is locked only there, so a screen that has gone in the meantime is skipped.
        performUIUpdatesOnMain([weak] {
          if (const auto screen = weak.lock()) screen->followServiceOrder();
        });
      });
}

// Compares names and positions, so tabs A, B do not match a stored order of B, A. Without an
// account or a stored list the order is empty, and only a screen with no table tabs matches it.
bool SearchResultsViewController::tabsFollowStoredOrder() const {
  const auto account = KeloSearchKit::kuidNumber(KeloSearchKit::sharedInstance()->getCurrentUserKUID());
  auto order =
      account
          ? UserPrefManager::storedOrderedServiceListForUser(*account).value_or(std::vector<std::string>())
          : std::vector<std::string>();
  // Empty names are dropped from the stored order only. A table without a service name still adds
  // an empty string to the tabs and so makes the two differ.
  std::erase(order, std::string());
  std::vector<std::string> tabs;
  for (const auto& page : viewControllers) {
    if (const auto table = std::dynamic_pointer_cast<TableViewController>(page)) {
      tabs.push_back(table->itemInfo.serviceName.value_or(std::string()));
    }
  }
  return tabs == order;
}

void SearchResultsViewController::followServiceOrder() {
  if (!isViewLoaded()) return;
  if (tabsFollowStoredOrder()) {
    showWhyNothingIsSearched();
    return;
  }
  // New tabs, searched anew: at once in sight, else as the screen shows again.
  SearchResultsViewModel::isViewControllersAltered = true;
  SearchResultsViewModel::firstTimeSearch = true;
  // Out of sight, both flags stay raised and the search is left to the next appearance.
  if (!WidgetDataFailure::inSight(*this)) return;
  // The pages are rebuilt first, because the tab bar and its cell widths have to describe the new
  // set of tabs.
  reloadPagerTabStripView();
  tabBarView->reloadData();
  cachedCellWidths = calculateWidths();
  searchBar()->updateRightView();
  // Lowered before searching here, so that the next appearance does not run the same first search
  // again.
  SearchResultsViewModel::firstTimeSearch = false;
  startFirstSearch();
}

void SearchResultsViewController::viewWillAppear(bool animated) {
  // An order that came while the screen was covered: the tabs are rebuilt as it shows, and searched.
  if (isViewLoaded() && !tabsFollowStoredOrder()) {
    SearchResultsViewModel::isViewControllersAltered = true;
    SearchResultsViewModel::firstTimeSearch = true;
  }
  TabBarViewController::viewWillAppear(animated);
  applySplitRatio();
  searchBar()->awakeFromNib();
  if (const auto navigation = navigationController()) navigation->setNavigationBarHidden(false, true);
  if (const auto tabs = tabBarController()) tabs->tabBar()->setHidden(true);
  ResultVC::isNamelabledisplay = false;
  // Puts the shared search text back into the bar each time the screen shows, so the bar matches
  // what the tabs search for.
  searchBar()->setText(ResultVC::searchText);
}

void SearchResultsViewController::viewDidAppear(bool animated) {
  TabBarViewController::viewDidAppear(animated);
  if (const auto table = tableAt(currentIndex)) table->selectDefaultItemIfIpad();
  if (!SearchResultsViewModel::firstTimeSearch) return;
  // Lowered before the search is queued, so a second appearance before the queued work runs cannot
  // queue another one.
  SearchResultsViewModel::firstTimeSearch = false;
  performUIUpdatesOnMain([weak = std::weak_ptr(sharedAs<SearchResultsViewController>())] {
    if (const auto self = weak.lock()) self->startFirstSearch();
  });
}

// Drops the old portal sections and reloads every table, but sends a search only for the current
// tab. It reads the current index and the shared search text when it runs, not when it was queued.
void SearchResultsViewController::startFirstSearch() {
  SearchResultsViewModel::serviceMultiPortalSections.clear();
  for (int index = 0; index < static_cast<int>(viewControllers.size()); ++index) {
    if (const auto table = tableAt(index)) table->tableView()->reloadData();
  }
  const auto table = tableAt(currentIndex);
  if (!table) return;
  // The All tab with incremental loading fetches through its own load-more call, driven by the
  // user's services. Any other tab takes the plain search at the end.
  if (table->isIncrementalLoading && table->isAllTab()) {
    if (!table->allUserServices.empty()) {
      table->sendIncrementalLoadMoreCall();
    } else {
      // Nothing to search: no placeholders waiting for ever; the screen says why instead.
      table->stopShimmer(true);
      table->reload();
    }
    return;
  }
  table->searchAndGetData(ResultVC::searchText, false, std::nullopt);
}

}  // namespace searchkit
