/*
 * Keeps a strip of service tabs and a list of result tables in step through one index, and runs
 * the search for the table at that index. The table list is built on first use and rebuilt when a
 * shared flag says the services changed. The outlets must exist before the strip is configured or
 * its widths are measured. Static search state carries the text, the mention and the selected tab
 * between screens: it is read when the screen prepares to appear and written back when it
 * disappears. A search empties the stored sections, shows a loading view, sends its request in a
 * later turn of the main queue, and comes back to that queue to store the reply and reload the
 * table.
 */
#include "search_ui/SearchResultsTabLayout/PageView/ResultsPagerScreen.h"

#include <algorithm>

#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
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
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Models/ViewModel/ResultViewModelUtil.h"
#include "search_ui/SearchQueryViewController.h"
#include "search_ui/SearchResults/ResultVCSearchBar.h"
#include "search_ui/SearchResults/ResultVCUseCases.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/SearchResults/TableViewHelper.h"
#include "search_ui/SearchResultsTabLayout/TabBarCollectionViewCell.h"
#include "search_ui/SearchResultsTabLayout/TableViewController.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/Utils/RequestUser.h"
#include "search_ui/Views/KOSActivityIndicatorView.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;
namespace client = searchclient;
using State = SearchResultsViewModel;

// A page of first results; a full page means the server has more.
constexpr int kResultsPerPage = 25;
// Above every other view of the screen.
constexpr double kNavigationBarZPosition = 999999999.0;

// The kit's picture, tinted; the button's words when the picture cannot be read, so that it still
// shows and takes taps.
void tintedKitImage(ui::Button& button, const char* name, const std::string& words) {
  const auto image = ui::Image::named(name, KeloSearchKit::frameworkBundle());
  // Template rendering uses only the picture's shape and fills it with the tint set below; drawn
  // in its own colours, the picture would ignore the white tint.
  button.setImage(image ? image->withRenderingMode(ui::ImageRenderingMode::alwaysTemplate) : nullptr);
  if (!image) button.setTitle(words, ui::ControlState::normal);
  button.setTintColor(ui::Color::white());
}

}  // namespace

// The reference is to the member itself, and a rebuild replaces its contents, so code that runs
// later must copy the list, as the block in searchAndLoadData does. An empty list also counts as
// built and stays until the next rebuild.
const std::vector<std::shared_ptr<TableViewController>>& ResultsPagerScreen::viewControllers() {
  if (!viewControllers_) viewControllers_ = getOrderedViewControllers();
  return *viewControllers_;
}

// First use and every rebuild both come through this virtual call, so an override decides the tabs
// in both cases.
std::vector<std::shared_ptr<TableViewController>> ResultsPagerScreen::getOrderedViewControllers() {
  return PagerTabs::inUserOrder(State::UserPrefOrder(), PagerTabs::orderedServiceKeys());
}

std::shared_ptr<TableViewController> ResultsPagerScreen::tableAt(int index) {
  const auto& tables = viewControllers();
  // The range is checked while the index is still signed: cast first, -1 would become a huge
  // unsigned number. With three tables, 0 to 2 give a table and -1 or 3 gives null, which callers
  // treat as no tab.
  if (index < 0 || index >= static_cast<int>(tables.size())) return nullptr;
  return tables[static_cast<std::size_t>(index)];
}

// The flag is shared and works once: the first pager to ask clears it, and a later call returns
// false until it is set again. Only the list is replaced here. If currentIndex was 4 and three
// tabs remain, tableAt(currentIndex) is null until the caller sets a new index and places the
// strip again.
bool ResultsPagerScreen::rebuildTabsIfAltered() {
  if (!State::isViewControllersAltered) return false;
  State::isViewControllersAltered = false;
  viewControllers_ = getOrderedViewControllers();
  return true;
}

double ResultsPagerScreen::dynamicwidth(const IndicatorInfo& childItemInfo) {
  return PagerTabs::minimumWidth(childItemInfo.title.value_or(std::string()), settings.style.tabviewItemFont,
                                 settings.style.TabBarItemLeftRightMargin);
}

// Gathers one minimum width per table in tab order, with a missing title measured as empty text.
// The strip and its layout are dereferenced without a test, so the strip must come from the scene
// or from makeSceneOutlets before this runs.
std::vector<double> ResultsPagerScreen::calculateWidths() {
  std::vector<double> minimumWidths;
  for (const auto& table : viewControllers()) minimumWidths.push_back(dynamicwidth(table->itemInfo));
  const auto& layout = *tabBarView->collectionViewLayout();
  const PagerTabs::Metrics metrics{view()->frame().width(), layout.minimumLineSpacing, 0, 0};
  // Stretching goes through the virtual method so that a subclass can change it. The callback
  // borrows the local vector by reference, so it is valid only during this call.
  return PagerTabs::widths(minimumWidths, metrics, [&](double suggested) {
    return calculateStretchedCellWidths(minimumWidths, suggested, 0);
  });
}

// Adds the view's width and the layout's spacing and side insets to the values it is given; the
// arithmetic is in PagerTabs.
double ResultsPagerScreen::calculateStretchedCellWidths(const std::vector<double>& minimumCellWidths,
                                                        double suggestedStretchedCellWidth,
                                                        int previousNumberOfLargeCells) {
  const auto& layout = *tabBarView->collectionViewLayout();
  const PagerTabs::Metrics metrics{view()->frame().width(), layout.minimumLineSpacing, layout.sectionInset.left,
                                   layout.sectionInset.right};
  return PagerTabs::stretchedCellWidth(minimumCellWidths, suggestedStretchedCellWidth, previousNumberOfLargeCells,
                                       metrics);
}

void ResultsPagerScreen::configureBackButton() {
  if (!backButton) return;
  tintedKitImage(*backButton, "searchsdk-back", I18NUtil::SettingsVC::Tooltip::BackButton());
  backButton->addTarget(sharedAs<ResultsPagerScreen>(), &ResultsPagerScreen::backPressed,
                        ui::ControlEvent::touchUpInside);
}

void ResultsPagerScreen::configureMoreOptionButton() {
  if (!moreOptionButton) return;
  tintedKitImage(*moreOptionButton, "searchsdk-more", I18NUtil::QuickActions::MoreOptionsTitle());
  moreOptionButton->addTarget(sharedAs<ResultsPagerScreen>(), &ResultsPagerScreen::didPressOptionButton,
                              ui::ControlEvent::touchUpInside);
}

// The back button is still wired to this virtual method, so an override receives the taps.
void ResultsPagerScreen::backPressed(ui::Control&) {}

void ResultsPagerScreen::didPressOptionButton(ui::Control& sender) {
  // The table is null when optionMenuIndex() points to no tab. The sender must be owned by a
  // shared pointer, because the bar item wraps the button itself.
  ResultVCUseCases::sharedInstance().moreActions(sharedAs<ui::ViewController>(), tableAt(optionMenuIndex()),
                                                 ui::BarButtonItem::withCustomView(std::static_pointer_cast<ui::View>(sender.shared_from_this())));
}

void ResultsPagerScreen::didBeginEditing(ui::TextField&) {
  // The tab, text and mention are stored before the query screen is made, so they are in place
  // whenever it reads them.
  State::selectedServiceIndex = currentIndex;
  State::QueryVC::suggestionPageSearchText = State::ResultVC::searchText;
  State::QueryVC::suggestionKUID = State::ResultVC::KUID;
  const auto query = SearchQueryViewController::vcInstanceFromStoryboard();
  // The field gives up focus before the other screen covers it; a tap after coming back then
  // begins editing anew and reaches this method again.
  if (searchBar) searchBar->resignFirstResponder();
  const auto host = KeloSearchKit::sharedInstance()->appViewController();
  // The push uses the host application's navigation controller, not this screen's own. Without a
  // host or a navigation controller nothing opens, though the state above is already recorded.
  if (const auto navigation = host ? host->navigationController() : nullptr) navigation->pushViewController(query, false);
}

int ResultsPagerScreen::numberOfItems(ui::CollectionView&, int) { return static_cast<int>(viewControllers().size()); }

// Existing outlets are kept, so a second call makes nothing new. At a width of 375 the back button
// starts at x 0, the search bar at 44 with a width of 287, and the options button at 331, all at y
// 20. The strip starts at y 64 and the separator at 108, and 109 is returned. That sum is fixed,
// whatever frames a scene gave its own outlets.
double ResultsPagerScreen::makeSceneOutlets(std::shared_ptr<ui::View>& separator) {
  const auto root = view();
  const double width = root->bounds().width();
  if (!customNavigationbar) customNavigationbar = std::make_shared<ui::View>(ui::Rect{0, 0, width, kBarHeight});
  if (!backButton) backButton = std::make_shared<ui::Button>(ui::Rect{0, kBarHeight - kStripHeight, kStripHeight, kStripHeight});
  if (!moreOptionButton) {
    moreOptionButton = std::make_shared<ui::Button>(
        ui::Rect{width - kStripHeight, kBarHeight - kStripHeight, kStripHeight, kStripHeight});
  }
  if (!searchBar) {
    // The search bar takes what the two buttons leave. In a view narrower than 88 that would be
    // negative, so it is held at 0.
    searchBar = ResultVCSearchBar::make(
        {kStripHeight, kBarHeight - kStripHeight, std::max(width - 2 * kStripHeight, 0.0), kStripHeight});
  }
  for (const auto& part : {std::static_pointer_cast<ui::View>(backButton),
                           std::static_pointer_cast<ui::View>(moreOptionButton),
                           std::static_pointer_cast<ui::View>(searchBar)}) {
    // A part that already has a superview stays where the scene put it.
    if (!part->superview()) customNavigationbar->addSubview(part);
  }
  if (!tabBarView) {
    tabBarView = std::make_shared<TabBarCollectionView>(ui::Rect{0, kBarHeight, width, kStripHeight},
                                                        std::make_shared<ui::CollectionViewFlowLayout>());
  }
  if (!separator) {
    separator = std::make_shared<ui::View>(ui::Rect{0, kBarHeight + kStripHeight, width, kSeparatorHeight});
  }
  for (const auto& part : {customNavigationbar, std::static_pointer_cast<ui::View>(tabBarView), separator}) {
    if (!part->superview()) root->addSubview(part);
  }
  return kBarHeight + kStripHeight + kSeparatorHeight;
}

// Needs the strip to exist; the separator, search bar and navigation bar may be missing. Delegates
// connected to the strip by a scene are kept, while the search bar's delegate is replaced.
void ResultsPagerScreen::configureStrip(const std::shared_ptr<ui::View>& separator) {
  const auto& style = settings.style;
  if (separator) separator->setBackgroundColor(style.tabviewBackGroundColor);
  if (searchBar) searchBar->setDelegate(as<ui::TextFieldDelegate>(this));
  if (!tabBarView->delegate()) tabBarView->setDelegate(as<ui::CollectionViewDelegate>(this));
  if (!tabBarView->dataSource()) tabBarView->setDataSource(as<ui::CollectionViewDataSource>(this));
  style.layOut(*tabBarView->collectionViewLayout());
  if (customNavigationbar) {
    customNavigationbar->setBackgroundColor(style.navigationBarBackGroundColor);
    // The layer position decides what is drawn on top, and the order of subviews decides which
    // view gets a touch. Both are set so that the bar is in front for either.
    customNavigationbar->layer().zPosition = kNavigationBarZPosition;
    view()->bringSubviewToFront(customNavigationbar);
  }
  // A tap on the status bar scrolls to the top only when a single visible scroll view allows it,
  // so the strip opts out in favour of the results.
  tabBarView->setScrollsToTop(false);
  tabBarView->setShowsHorizontalScrollIndicator(false);
  tabBarView->setBackgroundColor(style.tabviewBackGroundColor);
  tabBarView->selectedBar()->setBackgroundColor(style.selectedBarBackgroundColor);
  // The cell class must be registered before stripCell dequeues its first cell.
  TabBarCollectionViewCell::registerIn(*tabBarView);
}

std::shared_ptr<ui::CollectionViewCell> ResultsPagerScreen::stripCell(ui::CollectionView& strip,
                                                                      const ui::IndexPath& indexPath,
                                                                      const ui::Color& titleColor) {
  auto cell = TabBarCollectionViewCell::dequeue(strip, indexPath);
  const auto table = tableAt(indexPath.item());
  // A data source has to return a cell, so an index without a table gets one without a title.
  cell->show(table ? table->itemInfo.title : std::nullopt, settings.style, titleColor);
  if (tabBarView->selectedBarVerticalAlignment == SelectedBarVerticalAlignment::fill) {
    cell->contentView()->bringSubviewToFront(tabBarView->selectedBar());
  }
  return cell;
}

std::optional<ui::Size> ResultsPagerScreen::stripItemSize(ui::CollectionView& strip,
                                                          const ui::IndexPath& indexPath) {
  // The widths are measured again at each request, so a change of tabs, titles or style is picked
  // up without clearing the cache. An index outside the widths gives no size.
  cachedCellWidths = calculateWidths();
  const auto row = static_cast<std::size_t>(indexPath.item());
  if (indexPath.item() < 0 || row >= cachedCellWidths->size()) return std::nullopt;
  return ui::Size{(*cachedCellWidths)[row], strip.frame().height()};
}

void ResultsPagerScreen::prepareToAppear(bool animated) {
  if (const auto navigation = navigationController()) navigation->setNavigationBarHidden(true, animated);
  if (const auto tabs = tabBarController()) tabs->tabBar()->setHidden(true);
  State::ResultVC::isNamelabledisplay = false;
  if (searchBar) searchBar->setText(State::ResultVC::searchText);
  // The shared index is taken unchecked. If it lies past the last tab, tableAt finds no table and
  // later steps do nothing.
  currentIndex = static_cast<int>(State::selectedServiceIndex);
}

void ResultsPagerScreen::viewDidDisappear(bool animated) {
  KSViewController::viewDidDisappear(animated);
  // This writes currentIndex, so a tap stored by recordTabTap is overwritten if currentIndex has
  // not moved to that tab yet.
  State::selectedServiceIndex = currentIndex;
}

// The widths are refreshed and the old layout dropped before the bar moves, so that it lands on
// the new cell positions. Without a current tab the layout is still refreshed, but nothing is
// moved or selected.
void ResultsPagerScreen::placeStripOnCurrentTab() {
  cachedCellWidths = calculateWidths();
  tabBarView->invalidateLayout();
  moveStrip(currentIndex, false, PagerScroll::scrollOnlyIfOutOfScreen);
  if (tableAt(currentIndex)) tabBarView->selectItem(ui::IndexPath::forItem(currentIndex, 0));
}

void ResultsPagerScreen::moveStrip(int index, bool animated, PagerScroll pagerScroll) {
  if (!tableAt(index)) return;
  tabBarView->moveTo(index, animated, SwipeDirection::none, pagerScroll);
}

// The flag goes off because moving the pages to the tapped tab also scrolls them, and that scroll
// would drag the bar a second time; this method leaves it off. currentIndex is not changed here.
// With five tabs and currentIndex 2, item 3 returns true, while 2 and 5 return false although the
// index is recorded.
bool ResultsPagerScreen::recordTabTap(int item) {
  shouldUpadateTabbar = false;
  State::selectedServiceIndex = item;
  State::firstTimeSearch = false;
  return item != currentIndex && tableAt(item);
}

// The table is checked first, so an index without a tab changes nothing. The shared index, the
// service name and currentIndex then change together, before the search bar is refreshed.
bool ResultsPagerScreen::recordSelectedTab(int index) {
  const auto table = tableAt(index);
  if (!table) return false;
  State::selectedServiceIndex = index;
  State::selectedServiceName = table->itemInfo.serviceName.value_or(std::string());
  currentIndex = index;
  if (searchBar) searchBar->updateRightView();
  return true;
}

void ResultsPagerScreen::searchAndLoadData(const std::string& searchText) {
  const auto keys = PagerTabs::orderedServiceKeys();
  const auto table = tableAt(currentIndex);
  // The service comes from the user's order at the tab: without one there is nothing to search.
  if (!table || !keys || currentIndex >= static_cast<int>(keys->size())) return;
  // The stored sections of every service are dropped before the tables reload, so rows of the
  // previous query do not stay beside the new one.
  State::serviceMultiPortalSections.clear();
  performUIUpdatesOnMain([tables = viewControllers()] {
    for (const auto& each : tables) each->tableView()->reloadData();
  });
  State::ResultVC::searchText = searchText;
  showLoading(table);
  const auto& service = (*keys)[static_cast<std::size_t>(currentIndex)];
  platform::PropertyValue::Dictionary filters;
  // The service for all results is searched without filters. For another service, a missing entry,
  // a null state or an unset filter query each leave the dictionary empty; find is used so that
  // the lookup adds no entry.
  if (service != client::KSClientServiceNameConstants::All) {
    const auto state = State::FilterSections.find(service);
    if (state != State::FilterSections.end() && state->second && state->second->filterSearchQuery) {
      filters = *state->second->filterSearchQuery;
    }
  }
  // The request leaves in a later turn of the main queue, with the text and filters copied as they
  // are now. Weak references let the screen or table go in the meantime, and then nothing is sent.
  platform::DispatchQueue::main()->async(
      [weak = std::weak_ptr(sharedAs<ResultsPagerScreen>()), tableRef = std::weak_ptr(table), searchText, filters] {
        if (const auto self = weak.lock()) self->sendSearch(tableRef, searchText, filters);
      });
}

// Puts the indicator in a white view behind the rows, where it shows once the table is empty. The
// member keeps the newest indicator so that showReply can stop it.
void ResultsPagerScreen::showLoading(const std::shared_ptr<TableViewController>& table) {
  performUIUpdatesOnMain([weak = std::weak_ptr(sharedAs<ResultsPagerScreen>()), tableRef = std::weak_ptr(table)] {
    const auto self = weak.lock();
    const auto shown = tableRef.lock();
    if (!self || !shown) return;
    const auto tableView = shown->tableView();
    auto background = std::make_shared<ui::View>(tableView->frame());
    background->setBackgroundColor(ui::Color::white());
    tableView->setBackgroundView(background);
    self->activityLoadingView = KOSActivityIndicatorView::make({0, 0, 0, 0}, background);
    self->activityLoadingView->startAnimating();
  });
}

void ResultsPagerScreen::sendSearch(const std::weak_ptr<TableViewController>& tableRef, const std::string& searchText,
                                    const platform::PropertyValue::Dictionary& filters) {
  const auto table = tableRef.lock();
  const auto api = client::KeloSearchClientKit::sharedInstance()->getSearchAPI();
  if (!table || !api) return;
  const auto searchType = table->itemInfo.serviceName.value_or(std::string());
  std::vector<std::string> services{searchType};
  // A table for one service searches just that service. The table for all results lists the user's
  // services instead but keeps its own search type; without a list of keys no request is sent.
  if (searchType == client::KSClientServiceNameConstants::All) {
    const auto keys = PagerTabs::userServiceKeys();
    if (!keys) return;
    services = *keys;
  }
  auto query = std::make_shared<client::SearchQuery>();
  query->setQuery(searchText);
  query->setMentionedUserKUID(State::ResultVC::KUID);
  client::SearchRequestParams::SearchRequestParamsBuilder builder;
  builder.setSearchQuery(query)
      .setStartIndex(0)
      .setNumberOfResults(kResultsPerPage)
      .setScroll(false)
      .setSearchType(searchType)
      .setSearchFilter(filters)
      .setServicesToSearch(services);
  // The user is captured at sending, to be compared when the reply is handled. The search type and
  // text travel with the request, so the reply is stored under what was asked even if the shared
  // state has changed since.
  api->search(*builder.build(), [weak = std::weak_ptr(sharedAs<ResultsPagerScreen>()), tableRef, searchType,
                                 searchText, user = RequestUser::current()](std::shared_ptr<client::SearchResponse> response,
                                                                            std::optional<client::SearchError> error) {
    // Shown only to the user they were searched for: a late reply after a switch or a sign-out is dropped.
    platform::DispatchQueue::main()->async([weak, tableRef, searchType, searchText, user, response, error] {
      // Checked inside the main queue block, just before the reply is used, so a change of user
      // while the block was waiting is noticed too.
      if (!user.isStillCurrent()) return;
      if (const auto self = weak.lock()) self->showReply(tableRef, searchType, searchText, response, error);
    });
  });
}

// An error marks the table and stores nothing. A reply is stored even if its table is gone, and
// only the display steps need the table. A reply without results still reloads the table and
// updates its background.
void ResultsPagerScreen::showReply(const std::weak_ptr<TableViewController>& tableRef, const std::string& searchType,
                                   const std::string& searchText,
                                   const std::shared_ptr<client::SearchResponse>& response,
                                   const std::optional<client::SearchError>& error) {
  if (activityLoadingView) activityLoadingView->stopAnimating();
  if (error) {
    const auto shown = tableRef.lock();
    if (!shown) return;
    TableViewHelper::SearchResultError(shown, SearchResultErrorType::unKnown);
    shown->tableView()->setSeparatorStyle(ui::TableViewSeparatorStyle::none);
    return;
  }
  if (response && response->searchResults()) {
    for (const auto& [service, portals] : response->searchResults()->serviceToMultiPortalDataMap()) {
      for (const auto& [portal, page] : portals) {
        // The time is kept under the search type, not under each service found, so a search of all
        // services stamps one key. An empty page counts, but a reply with no portal entries leaves
        // the old time.
        State::serviceSearchStatus[searchType] = platform::Clock::current()->nowMilliseconds();
        if (page && !page->results().empty()) {
          // Empty pages are not stored. The flag for more results is true from 25 results up: 25
          // gives true and 24 gives false.
          ResultViewModelUtil::storeServiceResultViewModel(portal, portal, service, searchText, page->results(),
                                                           page->results().size() > kResultsPerPage - 1,
                                                           page->metaData());
        }
      }
    }
  }
  const auto shown = tableRef.lock();
  if (!shown) return;
  shown->reload();
  TableViewHelper::updateTableViewBGStatusAfterSearch(shown);
  State::firstTimeSearch = false;
}

}  // namespace searchkit
