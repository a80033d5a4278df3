/*
 * Shows one results table at a time in a page view controller and keeps the tab strip in step with
 * it. A swipe runs through willTransitionTo, which notes nextIndex, didScroll, which moves the bar
 * between currentIndex and nextIndex, and didFinishAnimating, which makes the new index current. A
 * strip tap calls showPage and moves the bar itself. Both end in tabBarSwitched, which records the
 * tab and searches the services that need it. The page controller comes from the storyboard, so
 * vcInstanceFromStoryboard registers both scenes before it makes the screen.
 */
#include "search_ui/SearchResultsTabLayout/PageView/KSPageVCContainer.h"

#include <cmath>
#include <cstdlib>

#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/StoryboardRegistry.h"
#include "platform/ui/TableView.h"
#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/SearchResultsTabLayout/TableViewController.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/DispatchHelpers.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;
using State = SearchResultsViewModel;
constexpr const char* kContainerScene = "KSPageVCContainer";

// Whether a tab switch searches the service: not when its stored entry is present but empty.
bool needsSearch(const std::string& service) {
  // Looked up with find because indexing a map would insert an empty entry, and the service would
  // from then on count as one that needs no search.
  const auto stored = State::serviceMultiPortalSections.find(service);
  return stored == State::serviceMultiPortalSections.end() || !stored->second.empty();
}

ui::Rect integral(const ui::Rect& rect) {
  // Both edges are rounded outward, not the width: 10.4 to 20.2 becomes 10 to 21, 11 wide, and so
  // still covers the whole rectangle.
  const double left = std::floor(rect.minX());
  const double top = std::floor(rect.minY());
  return {left, top, std::ceil(rect.maxX()) - left, std::ceil(rect.maxY()) - top};
}

}  // namespace

std::shared_ptr<KSPageVCContainer> KSPageVCContainer::vcInstanceFromStoryboard() {
  auto& registry = ui::StoryboardRegistry::shared();
  registry.registerScene(kStoryboardName, kContainerScene,
                         [](const ui::Storyboard&) { return std::make_shared<KSPageVCContainer>(); });
  // configurePageVC later instantiates this scene from the screen's own storyboard; if that yields
  // nothing, the screen goes on without a page controller.
  registry.registerScene(kStoryboardName, kPageSceneIdentifier, [](const ui::Storyboard&) {
    return std::make_shared<ui::PageViewController>(ui::PageTransitionStyle::scroll);
  });
  registry.setInitialScene(kStoryboardName, kContainerScene);
  const auto storyboard = ui::Storyboard::named(kStoryboardName);
  return storyboard ? std::dynamic_pointer_cast<KSPageVCContainer>(storyboard->instantiateInitialViewController())
                    : nullptr;
}

std::shared_ptr<TableViewController> KSPageVCContainer::viewControllerAtIndex(int index) { return tableAt(index); }

int KSPageVCContainer::indexOf(const std::shared_ptr<ui::ViewController>& page) {
  const auto& tables = viewControllers();
  for (std::size_t i = 0; i < tables.size(); ++i) {
    if (tables[i] == page) return static_cast<int>(i);
  }
  return -1;
}

bool KSPageVCContainer::isPageScroll(const ui::ScrollView& scrollView) const {
  return pageViewController && pageViewController->scrollView().get() == &scrollView;
}

void KSPageVCContainer::showPage(int index, ui::PageNavigationDirection direction, bool animated) {
  // Does nothing without a table or a page controller. Updating currentIndex and the stored tab is
  // left to the caller.
  const auto page = viewControllerAtIndex(index);
  if (!page || !pageViewController) return;
  pageViewController->setViewControllers({page}, direction, animated);
}

void KSPageVCContainer::viewDidLoad() {
  ResultsPagerScreen::viewDidLoad();
  view()->setBackgroundColor(ThemeService::sharedInstance().theme()->searchKitThemeColor());
  const double top = makeSceneOutlets(separatorLine);
  if (!containerView) {
    const auto bounds = view()->bounds();
    containerView = std::make_shared<ui::View>(ui::Rect{0, top, bounds.width(), std::max(bounds.height() - top, 0.0)});
    view()->addSubview(containerView);
  }
  configurePageVC();
  configureTabBarView();
  configureMoreOptionButton();
  configureBackButton();
}

void KSPageVCContainer::configurePageVC() {
  const auto storyboard = this->storyboard();
  pageViewController = storyboard ? storyboard->instantiate<ui::PageViewController>(kPageSceneIdentifier) : nullptr;
  if (!pageViewController) return;
  pageViewController->setDelegate(as<ui::PageViewControllerDelegate>(this));
  pageViewController->setDataSource(as<ui::PageViewControllerDataSource>(this));
  showPage(currentIndex, ui::PageNavigationDirection::forward, true);
  pageViewController->view()->setFrame(integral(containerView->frame()));
  // addChild, adding the view and didMove follow the usual order of view controller containment.
  // The scroll delegate comes last, so scrolling caused by the first showPage above does not reach
  // didScroll.
  addChild(pageViewController);
  containerView->addSubview(pageViewController->view());
  pageViewController->didMove(sharedAs<ui::ViewController>());
  pageViewController->scrollView()->setDelegate(as<ui::ScrollViewDelegate>(this));
}

void KSPageVCContainer::configureTabBarView() { configureStrip(separatorLine); }

double KSPageVCContainer::swipePercent() const {
  if (!pageViewController) return 0;
  const auto& scroll = *pageViewController->scrollView();
  const double width = scroll.frame().width();
  // Before the first layout there is no page width to measure the swipe by.
  if (width <= 0) return 0;
  // The page scroll view rests at an offset of one width, with a neighbour on either side. At 320
  // wide, 320 gives 0, and both 480 and 160 give 0.5; the direction comes from currentIndex and
  // nextIndex instead.
  return std::fabs((scroll.contentOffset().x - width) / width);
}

void KSPageVCContainer::tabBarSwitched(int newIndex) {
  const auto table = tableAt(newIndex);
  // table is used below without a null test, so this relies on recordSelectedTab refusing an index
  // that has no table.
  if (!recordSelectedTab(newIndex)) return;
  const auto service = table->itemInfo.serviceName.value_or(std::string());
  const auto& searchText = State::ResultVC::searchText;
  if (service != searchclient::KSClientServiceNameConstants::All) {
    if (needsSearch(service)) table->searchAndGetData(searchText, false, service);
    return;
  }
  std::string joined;
  // The All tab sends one search for several services. With keys All, A, B and C, where B's stored
  // entry is empty, joined becomes "A,C"; if no key is left, no search starts.
  for (const auto& key : PagerTabs::orderedServiceKeys().value_or(std::vector<std::string>{})) {
    if (key == searchclient::KSClientServiceNameConstants::All || !needsSearch(key)) continue;
    joined += (joined.empty() ? "" : ",") + key;
  }
  if (!joined.empty()) table->searchAndGetData(searchText, false, joined);
}

std::shared_ptr<ui::CollectionViewCell> KSPageVCContainer::cellForItem(ui::CollectionView& collectionView,
                                                                       const ui::IndexPath& indexPath) {
  return stripCell(collectionView, indexPath, ui::Color::white());
}

std::optional<ui::Size> KSPageVCContainer::sizeForItem(ui::CollectionView& collectionView,
                                                       const ui::IndexPath& indexPath) {
  return stripItemSize(collectionView, indexPath);
}

void KSPageVCContainer::didSelectItem(ui::CollectionView&, const ui::IndexPath& indexPath) {
  performUIUpdatesOnMain([weak = std::weak_ptr(sharedAs<KSPageVCContainer>()), item = indexPath.item()] {
    const auto self = weak.lock();
    if (!self || !self->recordTabTap(item)) return;
    // From tab 1 a tap on 3 pages forward and one on 0 in reverse; an item equal to currentIndex
    // counts as reverse too.
    const bool forward = self->currentIndex < item;
    self->showPage(item, forward ? ui::PageNavigationDirection::forward : ui::PageNavigationDirection::reverse, true);
    self->tabBarView->moveTo(item, true, forward ? SwipeDirection::right : SwipeDirection::left, PagerScroll::yes);
    self->tabBarSwitched(item);
  });
}

std::shared_ptr<ui::ViewController> KSPageVCContainer::viewControllerBefore(
    ui::PageViewController&, const std::shared_ptr<ui::ViewController>& page) {
  const int index = indexOf(page);
  return index < 1 ? nullptr : viewControllerAtIndex(index - 1);
}

std::shared_ptr<ui::ViewController> KSPageVCContainer::viewControllerAfter(
    ui::PageViewController&, const std::shared_ptr<ui::ViewController>& page) {
  const int index = indexOf(page);
  // Without this test a page that is not found (-1) would be followed by page 0. Past the last
  // table, tableAt has to give none for the swiping to end there.
  return index < 0 ? nullptr : viewControllerAtIndex(index + 1);
}

void KSPageVCContainer::willTransitionTo(ui::PageViewController&,
                                         const std::vector<std::shared_ptr<ui::ViewController>>& pending) {
  if (pending.empty()) return;
  if (const int index = indexOf(pending.front()); index >= 0) nextIndex = index;
}

void KSPageVCContainer::didFinishAnimating(ui::PageViewController&, bool,
                                           const std::vector<std::shared_ptr<ui::ViewController>>&, bool completed) {
  // A swipe that is let go part way keeps currentIndex; nextIndex still holds the page it aimed at
  // until a later swipe overwrites it.
  if (!completed) return;
  currentIndex = nextIndex;
  tabBarSwitched(nextIndex);
}

void KSPageVCContainer::willBeginDragging(ui::ScrollView& scrollView) {
  if (isPageScroll(scrollView)) shouldUpadateTabbar = true;
}

void KSPageVCContainer::didEndScrollingAnimation(ui::ScrollView& scrollView) {
  if (isPageScroll(scrollView)) shouldUpadateTabbar = true;
}

void KSPageVCContainer::didScroll(ui::ScrollView& scrollView) {
  // The bar follows a swipe between neighbouring tabs. A tap sets no nextIndex here, so with
  // currentIndex 4 and nextIndex still 1 the bar stays put until willTransitionTo names the new
  // neighbour.
  if (!isPageScroll(scrollView) || !shouldUpadateTabbar || std::abs(nextIndex - currentIndex) > 1) return;
  tabBarView->move(currentIndex, nextIndex, swipePercent(), PagerScroll::no);
}

void KSPageVCContainer::viewWillAppear(bool animated) {
  ResultsPagerScreen::viewWillAppear(animated);
  prepareToAppear(animated);
  if (rebuildTabsIfAltered()) {
    if (const auto table = tableAt(currentIndex)) table->tableView()->reloadData();
    tabBarView->reloadData();
    // The page controller keeps the page it was last given, so after a rebuild it has to be handed
    // the table that now stands at currentIndex.
    showPage(currentIndex, ui::PageNavigationDirection::forward, false);
  }
  performUIUpdatesOnMain([weak = std::weak_ptr(sharedAs<KSPageVCContainer>())] {
    if (const auto self = weak.lock()) self->moveStrip(self->currentIndex, false, PagerScroll::no);
  });
}

void KSPageVCContainer::viewDidAppear(bool animated) {
  ResultsPagerScreen::viewDidAppear(animated);
  if (State::firstTimeSearch) searchAndLoadData(State::ResultVC::searchText);
}

void KSPageVCContainer::viewDidLayoutSubviews() {
  ResultsPagerScreen::viewDidLayoutSubviews();
  // Repeated on each layout pass, because a new width can move the current tab and the bar has to
  // follow it.
  placeStripOnCurrentTab();
}

void KSPageVCContainer::viewWillTransition(ui::Size size, const std::shared_ptr<ui::TransitionCoordinator>& coordinator) {
  ResultsPagerScreen::viewWillTransition(size, coordinator);
  tabBarView->layoutIfNeeded();
}

void KSPageVCContainer::traitCollectionDidChange(const ui::TraitCollection& previous) {
  ResultsPagerScreen::traitCollectionDidChange(previous);
  tabBarView->invalidateLayout();
}

}  // namespace searchkit
