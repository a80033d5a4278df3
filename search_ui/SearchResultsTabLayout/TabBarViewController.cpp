/*
 * Runs the search results screen: a strip of tabs above the pages, with a search bar and two
 * buttons in the navigation bar. Loading the view builds the parts no scene supplied, loads the
 * pages and connects this object to the strip as delegate and data source. A tap on a tab then
 * moves the pager, while page changes arrive through updateIndicator and tabBarSwitched, which
 * move the indicator, record the chosen service and search when nothing is stored for it. The
 * selection is shared through currentIndex and static fields of SearchResultsViewModel.
 */
#include "search_ui/SearchResultsTabLayout/TabBarViewController.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SplitViewController.h"
#include "platform/ui/TransitionCoordinator.h"
#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Models/ViewModel/ServiceResultViewModel.h"
#include "search_ui/OriSearchKitDelegate.h"
#include "search_ui/SearchQueryViewController.h"
#include "search_ui/SearchResults/MultiPortalResultViewModel.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"
#include "search_ui/SearchResults/ResultVCSearchBar.h"
#include "search_ui/SearchResults/ResultVCUseCases.h"
#include "search_ui/SearchResults/SearchResultsErrorMessage.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/SearchResults/UserPrefOrder.h"
#include "search_ui/SearchResultsTabLayout/IndicatorInfoProvider.h"
#include "search_ui/SearchResultsTabLayout/PagerTabs.h"
#include "search_ui/SearchResultsTabLayout/TabBarCollectionViewCell.h"
#include "search_ui/SearchResultsTabLayout/TableViewController.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/Utils/KSHSVAndRGBColorConverter.h"
#include "search_ui/Utils/NavigationControllerExtensions.h"
#include "search_ui/Utils/SplitViewControllerExtensions.h"
#include "search_ui/WidgetData/WidgetDataFailure.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr double kSeparatorHeight = 1;
constexpr double kSearchBarInset = 2.5;
constexpr double kTitleViewSideMargin = 5;
constexpr double kStripAnimation = 0.3;
constexpr auto kDefaultRowDelay = std::chrono::milliseconds(300);
constexpr const char* kBackImage = "searchsdk-back";
constexpr const char* kMoreImage = "searchsdk-more";
using ResultVC = SearchResultsViewModel::ResultVC;
using QueryVC = SearchResultsViewModel::QueryVC;
using ServiceNames = searchclient::KSClientServiceNameConstants;

// The picture is looked up in the kit's own bundle, since the host app's bundle need not contain
// it.
std::shared_ptr<const ui::Image> kitImage(const char* name) {
  return ui::Image::named(name, KeloSearchKit::frameworkBundle());
}

// A bar button showing the kit's picture; its words when the picture cannot be read, so that it
// still shows and takes taps.
std::shared_ptr<ui::BarButtonItem> kitBarItem(const char* imageName, std::string words) {
  if (auto image = kitImage(imageName)) return ui::BarButtonItem::withImage(std::move(image));
  return ui::BarButtonItem::withTitle(std::move(words));
}

// Whether the service has stored results at the portal.
bool hasStoredResults(const std::string& service, const std::optional<ui::IndexPath>& portal) {
  const auto stored = SearchResultsViewModel::serviceMultiPortalSections.find(service);
  if (stored == SearchResultsViewModel::serviceMultiPortalSections.end() || stored->second.empty())
    return false;
  // Without a portal, one stored section of the service is enough, even if it holds no results.
  // With a portal, that portal's section has to exist and contain at least one result.
  if (!portal) return true;
  const auto section = stored->second.find(*portal);
  return section != stored->second.end() && section->second && section->second->serviceSections &&
         !section->second->serviceSections->searchResults().empty();
}

}  // namespace

TabBarViewController::TabBarViewController() = default;

// The strip, separator and container have to exist before the calls at the end: configureTabBar
// dereferences the strip and the separator, and the reload needs the container to place its
// message.
void TabBarViewController::viewDidLoad() {
  const auto root = view();
  const double width = root->bounds().width();
  // Where no scene placed them: the strip on top, its separator under it, the pages below.
  if (!tabBarView) {
    tabBarView = std::make_shared<TabBarCollectionView>(ui::Rect{0, 0, width, kTabBarHeight},
                                                        std::make_shared<ui::CollectionViewFlowLayout>());
  }
  if (!separatorLineBottom) {
    separatorLineBottom = std::make_shared<ui::View>(ui::Rect{0, kTabBarHeight, width, kSeparatorHeight});
  }
  if (!containerView) {
    const double top = kTabBarHeight + kSeparatorHeight;
    // The height is held at zero or more, in case the root view is still smaller than the strip
    // and separator together.
    containerView = std::make_shared<ui::ScrollView>(
        ui::Rect{0, top, width, std::max(root->bounds().height() - top, 0.0)});
  }
  for (const auto& part : {std::static_pointer_cast<ui::View>(tabBarView), separatorLineBottom}) {
    if (!part->superview()) root->addSubview(part);
  }
  ChildViewController::viewDidLoad();
  reloadViewControllers();
  configureTabBar();
  configureKSNavigationbar();
}

void TabBarViewController::configureTabBar() {
  // The pointers handed to the strip share this controller's ownership but point at its delegate
  // and data source bases. A delegate or data source set earlier is left in place.
  const auto self = sharedAs<ui::ViewController>();
  if (!tabBarView->delegate()) {
    tabBarView->setDelegate(
        std::shared_ptr<ui::CollectionViewDelegate>(self, static_cast<ui::CollectionViewDelegate*>(this)));
  }
  if (!tabBarView->dataSource()) {
    tabBarView->setDataSource(std::shared_ptr<ui::CollectionViewDataSource>(
        self, static_cast<ui::CollectionViewDataSource*>(this)));
  }
  const auto& style = settings.style;
  style.layOut(*tabBarView->collectionViewLayout());
  separatorLineBottom->setBackgroundColor(ColorConstants::Components::SeparatorLine::BackgroundColor());
  tabBarView->setScrollsToTop(false);
  tabBarView->setShowsHorizontalScrollIndicator(false);
  tabBarView->setBackgroundColor(style.tabviewBackGroundColor);
  // This read creates the indicator if nothing has done so yet, which fixes its height and
  // vertical place. The strip's frame and vertical alignment must be final by now.
  tabBarView->selectedBar()->setBackgroundColor(style.selectedBarBackgroundColor);
  // Registration has to come before the strip asks for its first cell, because cellForItem
  // dequeues by the registered identifier.
  TabBarCollectionViewCell::registerIn(*tabBarView);
}

IndicatorInfo TabBarViewController::infoOfPage(int index) {
  // An index outside the pages, or a page that does not describe its tab, yields empty info, which
  // shows as a tab without a title.
  if (index < 0 || index >= static_cast<int>(viewControllers.size())) return {};
  const auto provider =
      std::dynamic_pointer_cast<IndicatorInfoProvider>(viewControllers[static_cast<std::size_t>(index)]);
  return provider ? provider->indicatorInfo(*this) : IndicatorInfo{};
}

// Measures one title per page, in page order, so that a row of the strip can be used directly as
// an index into the result. A missing title counts as empty text and still gets its side margins.
std::vector<double> TabBarViewController::calculateWidths() {
  const auto& style = settings.style;
  std::vector<double> minimumWidths;
  for (int index = 0; index < static_cast<int>(viewControllers.size()); ++index) {
    minimumWidths.push_back(
        PagerTabs::minimumWidth(infoOfPage(index).title.value_or(std::string()), style.tabviewItemFont, style.TabBarItemLeftRightMargin));
  }
  // The stretching starts with a previous count of 0, so a single tab wider than the suggestion is
  // enough to start another round.
  return PagerTabs::widths(minimumWidths, stripMetrics(), [&](double suggested) {
    return calculateStretchedCellWidths(minimumWidths, suggested, 0);
  });
}

double TabBarViewController::calculateStretchedCellWidths(const std::vector<double>& minimumCellWidths,
                                                          double suggestedStretchedCellWidth,
                                                          int previousNumberOfLargeCells) {
  return PagerTabs::stretchedCellWidth(minimumCellWidths, suggestedStretchedCellWidth, previousNumberOfLargeCells,
                                       stripMetrics());
}

// Read afresh at each call, so a rotated or resized view is taken into account. The width is that
// of the controller's view, not of the strip.
PagerTabs::Metrics TabBarViewController::stripMetrics() {
  const auto& layout = *tabBarView->collectionViewLayout();
  return {view()->frame().width(), layout.minimumLineSpacing, layout.sectionInset.left, layout.sectionInset.right};
}

// Handles a completed page change and jumps the indicator without animation. Going from page 2 to
// page 1 counts as a move to the right.
void TabBarViewController::updateIndicator(ChildViewController&, int fromIndex, int toIndex) {
  if (!shouldUpdateTabBarView) return;
  tabBarView->moveTo(toIndex, false, toIndex < fromIndex ? SwipeDirection::right : SwipeDirection::left,
                     PagerScroll::yes);
  selectIndicatedTab();
}

// Handles a swipe still in progress; the indicator follows the given share of the way between the
// two tabs.
void TabBarViewController::updateIndicator(ChildViewController&, int fromIndex, int toIndex,
                                           double progressPercentage, bool) {
  if (!shouldUpdateTabBarView) return;
  tabBarView->move(fromIndex, toIndex, progressPercentage, PagerScroll::yes);
  selectIndicatedTab();
}

void TabBarViewController::selectIndicatedTab() {
  // Uses the strip's own index rather than the pager's target, which can be -1 or the page count
  // while over-scrolling. The strip has already clamped its index to a real tab.
  tabBarView->selectItem(ui::IndexPath::forItem(tabBarView->selectedIndex, 0));
}

// With this controller as its data source, the strip clamps its selection by this number, so tabs
// and pages must change together: reload the strip after the pages.
int TabBarViewController::numberOfItems(ui::CollectionView&, int) {
  return static_cast<int>(viewControllers.size());
}

std::shared_ptr<ui::CollectionViewCell> TabBarViewController::cellForItem(ui::CollectionView& collectionView,
                                                                          const ui::IndexPath& indexPath) {
  auto cell = TabBarCollectionViewCell::dequeue(collectionView, indexPath);
  collectionViewDidLoad = true;
  cell->show(infoOfPage(indexPath.item()).title, settings.style, settings.style.tabviewItemTitleColor);
  return cell;
}

std::optional<ui::Size> TabBarViewController::sizeForItem(ui::CollectionView& collectionView,
                                                          const ui::IndexPath& indexPath) {
  // Recalculated for every request, so a size matches the current pages and view width. Each
  // request measures all titles: asking once for each of 5 tabs measures 25.
  cachedCellWidths = calculateWidths();
  const auto& widths = *cachedCellWidths;
  const auto row = static_cast<std::size_t>(indexPath.item());
  // Reached when the strip asks for a tab that has no page, as it can if the pages shrink before
  // the strip is reloaded.
  if (row >= widths.size()) {
    std::fprintf(stderr, "cachedCellWidths for %d must not be nil\n", indexPath.item());
    std::abort();
  }
  return ui::Size{widths[row], collectionView.frame().height()};
}

void TabBarViewController::didSelectItem(ui::CollectionView&, const ui::IndexPath& indexPath) {
  const int item = indexPath.item();
  // Recorded before the early return, so a tap on the tab already showing also ends the
  // first-search state.
  SearchResultsViewModel::selectedServiceIndex = item;
  SearchResultsViewModel::firstTimeSearch = false;
  if (item == currentIndex) return;
  // The indicator slides to the tapped tab with animation, while the page itself is changed
  // without one.
  tabBarView->moveTo(item, true, SwipeDirection::none, PagerScroll::yes);
  shouldUpdateTabBarView = true;
  moveToViewController(item, false);
}

void TabBarViewController::didEndScrollingAnimation(ui::ScrollView& scrollView) {
  ChildViewController::didEndScrollingAnimation(scrollView);
  // The strip scrolls with animation too, so the check makes sure that the end of the pages' own
  // scrolling is what turns indicator updates back on.
  if (&scrollView == containerView.get()) shouldUpdateTabBarView = true;
}

const std::shared_ptr<ResultVCSearchBar>& TabBarViewController::searchBar() {
  if (!searchBar_) {
    const auto navigation = navigationController();
    const ui::Rect bar = navigation ? navigation->navigationBar()->frame() : ui::Rect{};
    // Sized once, from the navigation bar at the first call: a 44-high bar gives a search bar 39
    // high, starting at 2.5.
    searchBar_ =
        ResultVCSearchBar::make({0, kSearchBarInset, bar.width(), bar.height() - 2 * kSearchBarInset});
  }
  return searchBar_;
}

// Runs when the view loads and again at each appearance, so it has to be repeatable. The search
// bar is reused, while the two buttons are made anew and replace the earlier ones. Repeating it
// matters because the navigation bar is shared with the other screens on the stack, which may have
// changed its look.
void TabBarViewController::configureKSNavigationbar() {
  const auto self = sharedAs<ui::ViewController>();
  searchBar()->setDelegate(
      std::shared_ptr<ui::TextFieldDelegate>(self, static_cast<ui::TextFieldDelegate*>(this)));
  if (const auto navigation = navigationController()) {
    // Setting an empty picture for both removes the bar's default background and the thin line
    // beneath it.
    const auto empty = ui::Image::make("", {});
    navigation->navigationBar()->setBackgroundImage(empty);
    navigation->navigationBar()->setShadowImage(empty);
  }
  navigationItem().setTitleView(searchBar());
  searchBar()->setLayoutMargins({0, kTitleViewSideMargin, 0, kTitleViewSideMargin});
  const auto screen = sharedAs<TabBarViewController>();
  auto back = kitBarItem(kBackImage, I18NUtil::SettingsVC::Tooltip::BackButton());
  back->setTarget(screen, &TabBarViewController::backPressed);
  navigationItem().setLeftBarButtonItem(back);
  auto more = kitBarItem(kMoreImage, I18NUtil::QuickActions::MoreOptionsTitle());
  more->setTarget(screen, &TabBarViewController::didPressMenuOptionButton);
  navigationItem().setRightBarButtonItem(more);
}

void TabBarViewController::didPressMenuOptionButton(ui::BarButtonItem& sender) {
  // The table is null when the current page is not a results table or the index is out of range,
  // so the receiver has to cope with that.
  ResultVCUseCases::sharedInstance().moreActions(sharedAs<ui::ViewController>(), tableAt(currentIndex),
                                                 sender.shared_from_this());
}

void TabBarViewController::backPressed() {
  // The host is told before the use case handles the press, so it hears of it while this screen is
  // still in place.
  if (const auto host = KeloSearchKit::sharedInstance()->oriSearchDelegate())
    host->oriSearchKitBackButtonPressed();
  ResultVCUseCases::sharedInstance().backPress(sharedAs<ui::ViewController>());
}

// Gives null for an index outside the pages as well as for a page of another type; callers have to
// check.
std::shared_ptr<TableViewController> TabBarViewController::tableAt(int index) const {
  if (index < 0 || index >= static_cast<int>(viewControllers.size())) return nullptr;
  return std::dynamic_pointer_cast<TableViewController>(viewControllers[static_cast<std::size_t>(index)]);
}

void TabBarViewController::tabBarSwitched(int newIndex) {
  const auto table = tableAt(newIndex);
  // A page that is not a results table leaves the recorded selection and currentIndex as they
  // were.
  if (!table) return;
  // The default row is chosen 300 ms later, and the table is held weakly because its page may be
  // gone by then.
  platform::DispatchQueue::main()->asyncAfter(kDefaultRowDelay, [weak = std::weak_ptr(table)] {
    if (const auto shown = weak.lock()) shown->selectDefaultItemIfIpad();
  });
  SearchResultsViewModel::selectedServiceIndex = newIndex;
  SearchResultsViewModel::selectedServiceName = table->itemInfo.serviceName.value_or("");
  currentIndex = newIndex;
  performUIUpdatesOnMain([weak = std::weak_ptr<TabBarCollectionView>(tabBarView)] {
    const auto strip = weak.lock();
    if (!strip) return;
    // Both closures hold the strip until the animation ends. The completion repeats the change, so
    // the strip ends up visible even if the animation is cut short.
    ui::View::animate(
        kStripAnimation, [strip] { strip->setHidden(false); }, [strip](bool) { strip->setHidden(false); });
  });
  searchBar()->updateRightView();
  // Comes after the selection has been recorded, so the search starts with the new service already
  // selected.
  searchIfNothingStored(*table);
}

// Searches for what is missing and leaves stored results alone. A single service is judged by its
// selected portal; the combined tab looks at its services one by one, and there results from
// whichever portal count.
void TabBarViewController::searchIfNothingStored(TableViewController& table) {
  const auto service = table.itemInfo.serviceName.value_or("");
  std::optional<std::string> toSearch;
  if (service == ServiceNames::All) {
    std::string joined;
    for (const auto& entry : UserPrefOrder::entries()) {
      const auto key = entry.serviceName.value_or("");
      if (key == ServiceNames::All || hasStoredResults(key, std::nullopt)) continue;
      // With services a, b and c of which b has stored results, the list becomes "a,c". If it
      // stays empty, nothing is searched.
      joined += (joined.empty() ? "" : ",") + key;
    }
    if (!joined.empty()) toSearch = joined;
  } else if (!hasStoredResults(service, MultiPortalUtil::getSelectedPortalFor(service, 0, false))) {
    toSearch = service;
  }
  if (toSearch) {
    table.searchAndGetData(ResultVC::searchText, false, toSearch);
  } else {
    // An earlier error or empty view goes with it.
    table.tableView()->setBackgroundView(nullptr);
  }
}

// Text is not edited on this screen: starting to edit copies the current search into the query
// screen's static fields and opens that screen instead. The copying comes before the push, so the
// query screen finds the values when it appears.
void TabBarViewController::didBeginEditing(ui::TextField&) {
  SearchResultsViewModel::selectedServiceIndex = currentIndex;
  QueryVC::suggestionPageSearchText = ResultVC::searchText;
  QueryVC::isAtMensionSelected = ResultVC::isContactSearch;
  QueryVC::suggestionContactName = ResultVC::contactName;
  QueryVC::suggestionKUID = ResultVC::KUID;
  const auto host = KeloSearchKit::sharedInstance()->appViewController();
  const auto navigation = host ? host->navigationController() : nullptr;
  auto query = takeFromStack<SearchQueryViewController>(navigation);
  // A new query screen is created just when takeFromStack returns none.
  if (!query) query = SearchQueryViewController::vcInstanceFromStoryboard();
  query->isBecomeFirstResponse = true;
  // This bar gives up the keyboard before the push, since the query screen has been told to take
  // it.
  searchBar()->resignFirstResponder();
  // The closure owns the query screen until it is pushed, as a new one has no other owner here.
  // The navigation controller is held weakly; if there is none, nothing is pushed.
  performUIUpdatesOnMain([weak = std::weak_ptr(navigation), query] {
    if (const auto stack = weak.lock()) stack->pushViewController(query, false);
  });
}

void TabBarViewController::reloadViewControllers() {
  ChildViewController::reloadViewControllers();
  // Has to follow the base reload, so that the message reflects the outcome of the pages just
  // loaded.
  showWhyNothingIsSearched();
}

void TabBarViewController::showWhyNothingIsSearched() {
  // A reload can come before the view is loaded, when there is no container whose place the
  // message could take.
  if (!isViewLoaded() || !containerView) return;
  // While a download runs the screen waits for what it brings; its end shows the tabs or this.
  if (!WidgetDataFailure::stands()) {
    if (nothingToSearchView_) nothingToSearchView_->removeFromSuperview();
    nothingToSearchView_.reset();
    return;
  }
  // Repeated reloads in the same state keep the message already on screen instead of stacking a
  // second one over it.
  if (nothingToSearchView_) return;
  // No service to search: nobody was asked, so no "No results found"; the message stands where the
  // pages would, and its Retry downloads the services again.
  nothingToSearchView_ = WidgetDataFailure::makeView(containerView->frame());
  nothingToSearchView_->setAutoresizingMask(ui::AutoresizingMask::flexibleWidth |
                                            ui::AutoresizingMask::flexibleHeight);
  view()->addSubview(nothingToSearchView_);
}

void TabBarViewController::applySplitRatio() {
  // The ratio matters when two columns are shown next to each other; 0.5 then gives them equal
  // widths.
  if (!isSideBySide(KeloSearchKit::sharedInstance()->getKSiPadDisplayMode())) return;
  if (const auto split = splitViewController()) changeSplitScreenRatio(*split, 0.5);
}

void TabBarViewController::viewWillAppear(bool animated) {
  ChildViewController::viewWillAppear(animated);
  configureKSNavigationbar();
  // Tints the module icons on a low-priority queue.
  KSHSVAndRGBColorConverter::createRequeredThemeResultImageObjects();
  // The stored choice is read before the pages and strip are reloaded, because the moves further
  // down go to this index.
  currentIndex = storedTabIndex();
  performUIUpdatesOnMain([weak = std::weak_ptr(sharedAs<TabBarViewController>())] {
    const auto self = weak.lock();
    if (!self) return;
    self->tabBarView->layoutSubviews();
    self->tabBarView->layoutIfNeeded();
    // The stored index may lie beyond the tabs the strip has now, and scrolling to an item that
    // does not exist is an error.
    if (self->currentIndex < self->tabBarView->numberOfItems(0)) {
      self->tabBarView->scrollToItem(ui::IndexPath::forItem(self->currentIndex, 0),
                                     ui::CollectionViewScrollPosition::centeredHorizontally, false);
    }
  });
  reloadPagerTabStripView();
  if (!isViewLoaded()) return;
  // The strip is reloaded after the pages, so its number of tabs and its widths belong to the new
  // set.
  tabBarView->reloadData();
  cachedCellWidths = calculateWidths();
  if (!viewControllers.empty())
    tabBarView->moveTo(currentIndex, false, SwipeDirection::none, PagerScroll::yes);
}

void TabBarViewController::viewDidLayoutSubviews() {
  ChildViewController::viewDidLayoutSubviews();
  // Layout passes also happen while the user is scrolling. Outside an appearance or rotation,
  // going on would pull the strip back to the current tab.
  if (!isViewAppearing && !isViewRotating) return;
  cachedCellWidths = calculateWidths();
  // Discards the old cell sizes, so the strip asks sizeForItem again for the new width.
  tabBarView->invalidateLayout();
  if (viewControllers.empty()) return;
  tabBarView->moveTo(currentIndex, false, SwipeDirection::none, PagerScroll::scrollOnlyIfOutOfScreen);
  tabBarView->selectItem(ui::IndexPath::forItem(currentIndex, 0));
}

void TabBarViewController::viewWillTransition(ui::Size size,
                                              const std::shared_ptr<ui::TransitionCoordinator>& coordinator) {
  ChildViewController::viewWillTransition(size, coordinator);
  const auto title = navigationItem().titleView();
  if (title)
    title->setLayoutMargins({title->layoutMargins().top, kTitleViewSideMargin, title->layoutMargins().bottom,
                             kTitleViewSideMargin});
  tabBarView->layoutIfNeeded();
  applySplitRatio();
  // Done after the split has been adjusted, so the new width stands: turning from 375 to 667 wide
  // makes the title view 667 wide at its old height.
  if (title) title->setFrame({title->frame().origin, {size.width, title->frame().height()}});
}

void TabBarViewController::traitCollectionDidChange(const ui::TraitCollection& previous) {
  ChildViewController::traitCollectionDidChange(previous);
  // A change of traits, such as the text size, can alter the tab widths; the invalidated layout
  // asks sizeForItem again, which measures the titles anew.
  tabBarView->invalidateLayout();
}

}  // namespace searchkit
