/*
 * Builds a tab's results table when its view loads and brings it back in line with the shared
 * search state each time the tab appears. An appearance renews the services still to search and
 * the refresh control; when the shared filter flag is set, it also drops the service's stored
 * sections and searches again. Work queued here for the main queue holds its table weakly, so a
 * table gone by then is skipped.
 */
#include "search_ui/SearchResultsTabLayout/TableViewController.h"

#include "platform/ui/AttributedString.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Nib.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/TableViewDataSourcePrefetching.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchResults/MultiPortalResultViewModel.h"
#include "search_ui/SearchResults/SearchResultsViewController.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/SearchResultsTabLayout/ChildViewController.h"
#include "search_ui/ThemeService.h"
#include "search_ui/UserPrefManager.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/Utils/ResponderExtensions.h"
#include "search_ui/Views/QuickActions/LongPressedTableView.h"
#include "search_ui/Views/SearchResultsTableCells/SearchResultCell.h"
#include "search_ui/Views/ShimmerAnimation/KSShimmerAnimation.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;
using State = SearchResultsViewModel;

constexpr double kNoSectionFooterHeight = 0.00001;

// Each name is both the nib looked up and the identifier it is registered under, so a dequeue has
// to use the same string.
const std::vector<const char*> kCellNibs = {"SearchResultCell", "SectionLoadMoreShimmerCell",
                                            "LoadingViewTableViewCell", "EndOfResultsTableViewCell",
                                            "ShimmerTableViewCell"};
const std::vector<const char*> kHeaderNibs = {"ServiceHeaderCellIOS11", "MultiPortalHeaderView",
                                              "SinglePortalHeaderView", "StickyServiceHeaderCellIOS11",
                                              "ShimmerHeaderCell"};

}  // namespace

// The dimming view and the row cell exist from the start, while longPressedTabledView stays empty,
// hence the null check in viewWillDisappear.
TableViewController::TableViewController(ui::TableViewStyle style, IndicatorInfo itemInfo)
    : KSTableViewController(style),
      itemInfo(std::move(itemInfo)),
      hiddenView(std::make_shared<ui::View>()),
      longPressedSearchResultCell(std::make_shared<SearchResultCell>()) {}

TableViewController::~TableViewController() = default;

const std::shared_ptr<KSShimmerAnimation>& TableViewController::shimmerAnimation() {
  if (!shimmerAnimation_) shimmerAnimation_ = std::make_shared<KSShimmerAnimation>();
  return shimmerAnimation_;
}

std::string TableViewController::tabService() const { return itemInfo.serviceName.value_or(std::string()); }

// Found through the table's superview, so there is no parent screen while the table is in no view;
// reloadOtherTabs then does nothing.
std::shared_ptr<ui::ViewController> TableViewController::parentScreen() {
  const auto superview = tableView()->superview();
  return superview ? getParentViewController(*superview) : nullptr;
}

std::shared_ptr<SearchResultsViewController> TableViewController::resultsScreen() {
  return std::dynamic_pointer_cast<SearchResultsViewController>(parentScreen());
}

void TableViewController::reloadOtherTabs(bool allTabOnly) {
  const auto pager = std::dynamic_pointer_cast<ChildViewController>(
      std::static_pointer_cast<ui::ViewController>(resultsScreen()));
  if (!pager) return;
  for (const auto& page : pager->viewControllers) {
    const auto table = std::dynamic_pointer_cast<TableViewController>(page);
    if (!table || table.get() == this) continue;
    if (allTabOnly && !table->isAllTab()) continue;
    // Held weakly, so a queued reload does not keep a page alive that the pager has dropped
    // meanwhile.
    performUIUpdatesOnMain([weak = std::weak_ptr<TableViewController>(table)] {
      if (const auto other = weak.lock()) other->reload();
    });
    if (allTabOnly) return;
  }
}

void TableViewController::viewDidLoad() {
  KSTableViewController::viewDidLoad();
  allUserServices = getServiceListForAllSearch();
  setupTableView();
  setupLongPressAction();
  view()->setBackgroundColor(ColorConstants::ResultVC::ResultCell::CardViewbackgroundColor());
  currentUserKUID = KeloSearchKit::sharedInstance()->getCurrentUserKUID();
}

void TableViewController::setupTableView() {
  const auto table = tableView();
  table->setSeparatorStyle(ui::TableViewSeparatorStyle::none);
  table->setShowsVerticalScrollIndicator(false);
  table->setShowsHorizontalScrollIndicator(false);
  table->setSeparatorInset({});
  table->setTableFooterView(std::make_shared<ui::View>());
  table->setSectionFooterHeight(kNoSectionFooterHeight);
  if (const auto prefetching = std::dynamic_pointer_cast<ui::TableViewDataSourcePrefetching>(
          std::static_pointer_cast<ui::ViewController>(sharedAs<TableViewController>()))) {
    table->setPrefetchDataSource(prefetching);
  }
  if (const auto theme = ThemeService::sharedInstance().theme())
    table->setBackgroundColor(theme->viewBackGroundColor());
  // A view whose nib the kit does not have yet stays unregistered.
  for (const auto* name : kCellNibs) {
    if (const auto nib = ui::Nib::named(name)) table->registerNib(*nib, name);
  }
  for (const auto* name : kHeaderNibs) {
    if (const auto nib = ui::Nib::named(name)) table->registerHeaderFooterNib(*nib, name);
  }
}

// Runs at each appearance, so a changed preference takes effect the next time the tab shows. A
// user id that gives no number counts as pull to refresh being off, and a control set earlier is
// removed.
void TableViewController::setupRefreshControl() {
  const auto user = KeloSearchKit::kuidNumber(KeloSearchKit::sharedInstance()->getCurrentUserKUID());
  const auto table = tableView();
  if (!user || !UserPrefManager::isPullToRefreshEnabled(*user)) {
    table->setRefreshControl(nullptr);
    return;
  }
  auto control = std::make_shared<ui::RefreshControl>();
  // Below the default depth of 0, so the rows are drawn over the control.
  control->layer().zPosition = -1;
  control->setAttributedTitle(ui::AttributedString(I18NUtil::ResultVC::TableViewMessages::PullToRefresh()));
  control->addTarget(sharedAs<TableViewController>(), &TableViewController::refreshSearch,
                     ui::ControlEvent::valueChanged);
  control->setHidden(true);
  table->setRefreshControl(control);
}

void TableViewController::viewDidAppear(bool animated) {
  KSTableViewController::viewDidAppear(animated);
  allUserServices = getServiceListForAllSearch();
  // Results stored since the last appearance may have moved services to other section numbers, so
  // the old numbering cannot be kept.
  allTabSectionNamesCache.clear();
  setupRefreshControl();
  if (!State::ResultVC::isFilterEnabled) {
    // Paging asks once per row number; after this reset a row that already asked, say 24, can ask
    // again.
    lastLoadMoreIndex = -1;
    tableView()->setAdjustsContentInsetAutomatically(false);
    return;
  }
  performUIUpdatesOnMain([weak = weakSelf()] {
    const auto table = weak.lock();
    if (!table) return;
    const auto service = table->tabService();
    // The stored sections, portals and start set are all cleared before the search, so neither old
    // rows nor an old paging position carries over into the filtered results.
    State::serviceMultiPortalSections.erase(service);
    restoreDefaultPortals(service);
    restoreDefaultStartSet(service);
    table->reload();
    table->searchAndGetData(State::ResultVC::searchText, false, service);
    // The flag is shared by the tables and falls only once this queued block has run; a tab
    // appearing before that takes the filter path too.
    State::ResultVC::isFilterEnabled = false;
  });
}

void TableViewController::viewWillDisappear(bool animated) {
  KSTableViewController::viewWillDisappear(animated);
  // The failure's words and their Retry belong to this tab: out of sight, they would lie over
  // another tab, a new query's rows or another screen.
  takeAwayFailureSnackbar();
  // The overlay sits in the grandparent screen's view rather than in this table, so it would stay
  // visible after the tab has gone.
  if (longPressedTabledView && !longPressedTabledView->view()->isHidden()) dismissQuickActionModalView();
  if (parent()) stopPullToRefresh();
}

void TableViewController::viewWillTransition(ui::Size size,
                                             const std::shared_ptr<ui::TransitionCoordinator>& coordinator) {
  KSTableViewController::viewWillTransition(size, coordinator);
  // Has the table ask for its cells and heights again, now for the new size.
  reload();
}

}  // namespace searchkit
