/*
 * Keeps three things in step: the offset of a paging collection view, the current tab index and
 * the strip's selection bar. A drag sets shouldUpadateTabbar, scroll callbacks then run
 * updateContent, and that turns the offset into a page, records a changed tab and moves the bar. A
 * strip tap goes the other way and sets the offset from the tab. The strip and the pages share the
 * delegate methods, so the callbacks first test which view is calling. These paths share
 * currentIndex, preCurrentIndex and lastContentOffset, and appearing and rotation write to them
 * too.
 */
#include "search_ui/SearchResultsTabLayout/CollecitonView/KSCollectionResultPageVC.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TransitionCoordinator.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/SearchResultsTabLayout/CollecitonView/ResultVCCollectionViewCell.h"
#include "search_ui/SearchResultsTabLayout/TableViewController.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/DispatchHelpers.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;
using State = SearchResultsViewModel;

}  // namespace

void KSCollectionResultPageVC::viewDidLoad() {
  ResultsPagerScreen::viewDidLoad();
  view()->setBackgroundColor(ThemeService::sharedInstance().theme()->searchKitThemeColor());
  // The container starts at the height makeSceneOutlets returns, so this call comes before it is
  // made; a top beyond the view's bottom edge gives a height of 0, not a negative one.
  const double top = makeSceneOutlets(separatorLine1);
  if (!containerView) {
    const auto bounds = view()->bounds();
    containerView = std::make_shared<ui::CollectionView>(
        ui::Rect{0, top, bounds.width(), std::max(bounds.height() - top, 0.0)},
        std::make_shared<ui::CollectionViewFlowLayout>());
    view()->addSubview(containerView);
  }
  configureCollectionView();
  configureMoreOptionButton();
  configureBackButton();
  configureTabbarView();
}

void KSCollectionResultPageVC::configureCollectionView() {
  containerView->setDelegate(as<ui::CollectionViewDelegate>(this));
  containerView->setDataSource(as<ui::CollectionViewDataSource>(this));
  containerView->setAllowsSelection(false);
  auto& layout = *containerView->collectionViewLayout();
  layout.scrollDirection = ui::ScrollDirection::horizontal;
  // With no gaps between items page i starts at i page widths, which the divisions in
  // PagerScrollGeometry count on; a spacing of 10 would shift page 3 by 30 points.
  layout.minimumInteritemSpacing = 0;
  layout.minimumLineSpacing = 0;
  containerView->registerCell(ResultVCCollectionViewCell::kReuseIdentifier, [] {
    auto cell = std::make_shared<ResultVCCollectionViewCell>();
    cell->awakeFromNib();
    return cell;
  });
  containerView->setBounces(true);
  containerView->setAlwaysBounceHorizontal(true);
  containerView->setAlwaysBounceVertical(false);
  containerView->setScrollsToTop(false);
  containerView->setShowsHorizontalScrollIndicator(false);
  containerView->setShowsVerticalScrollIndicator(false);
  containerView->setPagingEnabled(true);
}

void KSCollectionResultPageVC::configureTabbarView() { configureStrip(separatorLine1); }

PagerScrollGeometry KSCollectionResultPageVC::scrollGeometry() {
  return {containerView->contentOffset().x, lastContentOffset, containerView->bounds().width(),
          static_cast<int>(viewControllers().size())};
}

int KSCollectionResultPageVC::virtualPageFor(double contentOffset) {
  auto geometry = scrollGeometry();
  geometry.offset = contentOffset;
  return geometry.virtualPage();
}

int KSCollectionResultPageVC::pageFor(int virtualPage) {
  return PagerScrollGeometry::pageFor(virtualPage, scrollGeometry().pageCount);
}

PagerScrollGeometry::IndicatorData KSCollectionResultPageVC::progressiveIndicatorData(int virtualPage) {
  return scrollGeometry().progressiveIndicatorData(virtualPage, currentIndex);
}

double KSCollectionResultPageVC::scrollPercentage() { return scrollGeometry().scrollPercentage(); }

double KSCollectionResultPageVC::offsetForChild(int index) {
  return PagerScrollGeometry::offsetForChild(index, containerView->bounds().width(), view()->bounds().width());
}

void KSCollectionResultPageVC::updateContent() {
  // The snapshot is taken before lastContentOffset is overwritten at the end, so it still knows
  // the swipe's direction. At a width of 320, moving from 0 to 200 gives virtual page 1, since
  // (200 + 480) / 320 truncates to 2, less 1. Tab 1 is recorded and the bar stands at 0.625
  // between tabs 0 and 1.
  const auto geometry = scrollGeometry();
  // Before the first layout there is no page width, and without tabs no page to follow.
  if (!geometry.hasWidth() || geometry.pageCount == 0) return;
  containerView->setContentSize({geometry.pageWidth * geometry.pageCount, containerView->contentSize().height});
  const int virtualPage = geometry.virtualPage();
  const int page = PagerScrollGeometry::pageFor(virtualPage, geometry.pageCount);
  const int previous = currentIndex;
  // The index is set before the indicator is worked out, because progressiveIndicatorData expects
  // the page the offset already rounds to.
  currentIndex = preCurrentIndex = page;
  if (page != previous) tabBarSwitched(page);
  const auto indicator = geometry.progressiveIndicatorData(virtualPage, currentIndex);
  tabBarView->move(indicator.fromIndex, indicator.toIndex, indicator.progressPercentage, PagerScroll::no);
  lastContentOffset = containerView->contentOffset().x;
}

void KSCollectionResultPageVC::moveToViewController(int index, bool) {
  if (tableAt(index)) containerView->scrollToItem(ui::IndexPath::forItem(index, 0));
}

void KSCollectionResultPageVC::tabBarSwitched(int newIndex) { recordSelectedTab(newIndex); }

std::shared_ptr<ui::CollectionViewCell> KSCollectionResultPageVC::cellForItem(ui::CollectionView& collectionView,
                                                                              const ui::IndexPath& indexPath) {
  if (isStrip(collectionView)) return stripCell(collectionView, indexPath, settings.style.tabviewItemTitleColor);
  auto cell = std::dynamic_pointer_cast<ResultVCCollectionViewCell>(
      collectionView.dequeueReusableCell(ResultVCCollectionViewCell::kReuseIdentifier, indexPath));
  if (!cell) {
    std::fputs("UICollectionViewCell should be or extend from ResultVCCollectionViewCell\n", stderr);
    std::abort();
  }
  return cell;
}

void KSCollectionResultPageVC::willDisplay(ui::CollectionView& collectionView, ui::CollectionViewCell& cell,
                                           const ui::IndexPath& indexPath) {
  if (isStrip(collectionView)) return;
  auto* page = dynamic_cast<ResultVCCollectionViewCell*>(&cell);
  // The table is put in at display time, not when the cell is dequeued; its view leaves any cell
  // that held it before, as a view has one superview.
  if (const auto table = tableAt(indexPath.item()); page && table) page->setTableViewController(table);
}

std::optional<ui::Size> KSCollectionResultPageVC::sizeForItem(ui::CollectionView& collectionView,
                                                              const ui::IndexPath& indexPath) {
  if (isStrip(collectionView)) return stripItemSize(collectionView, indexPath);
  // A page is as large as the container's superview, while the paging maths divides by the
  // container's own width, so the two widths have to match. Without a superview no size is given.
  const auto holder = containerView->superview();
  return holder ? std::optional(holder->bounds().size) : std::nullopt;
}

void KSCollectionResultPageVC::didSelectItem(ui::CollectionView& collectionView, const ui::IndexPath& indexPath) {
  if (!isStrip(collectionView)) return;
  performUIUpdatesOnMain([weak = std::weak_ptr(sharedAs<KSCollectionResultPageVC>()), item = indexPath.item()] {
    const auto self = weak.lock();
    if (!self || !self->recordTabTap(item)) return;
    // The offset jumps at once and the bar is what gets animated. currentIndex is set by hand
    // because didScroll runs updateContent only while shouldUpadateTabbar is set.
    self->containerView->setContentOffset({self->offsetForChild(item), 0}, false);
    self->currentIndex = item;
    self->tabBarView->moveTo(item, true, SwipeDirection::none, PagerScroll::yes);
  });
}

void KSCollectionResultPageVC::willBeginDragging(ui::ScrollView& scrollView) {
  if (&scrollView != containerView.get()) return;
  shouldUpadateTabbar = true;
  // The start of the drag becomes the reference for its direction: the first didScroll compares
  // its offset with this one.
  lastContentOffset = containerView->contentOffset().x;
}

void KSCollectionResultPageVC::didScroll(ui::ScrollView& scrollView) {
  if (&scrollView == containerView.get() && shouldUpadateTabbar) updateContent();
}

void KSCollectionResultPageVC::didEndScrollingAnimation(ui::ScrollView& scrollView) {
  if (&scrollView != containerView.get()) return;
  const double width = containerView->frame().width();
  if (width > 0) {
    // Truncates where virtualPage rounds: at a width of 320 an offset of 640 gives 2, and one of
    // 600 gives 1. An index without a table leaves currentIndex as it was.
    const int index = static_cast<int>(std::trunc(containerView->contentOffset().x / width));
    if (tableAt(index)) currentIndex = index;
  }
  shouldUpadateTabbar = true;
}

void KSCollectionResultPageVC::viewWillAppear(bool animated) {
  ResultsPagerScreen::viewWillAppear(animated);
  isViewAppearing = true;
  prepareToAppear(animated);
  if (rebuildTabsIfAltered()) {
    if (const auto table = tableAt(currentIndex)) table->tableView()->reloadData();
    tabBarView->reloadData();
  }
  // The pages stand at the stored tab before a content update reads their offset: otherwise the
  // first update, on appearing, takes the offset of the first page for the tab and searches it.
  containerView->layoutIfNeeded();
  scrollToCurrentItem(false);
  // Taking the landing offset as the last one keeps the next update from reading this placement as
  // a swipe.
  lastContentOffset = containerView->contentOffset().x;
  performUIUpdatesOnMain([weak = std::weak_ptr(sharedAs<KSCollectionResultPageVC>())] {
    const auto self = weak.lock();
    if (!self) return;
    self->moveStrip(self->currentIndex, false, PagerScroll::no);
    self->scrollToCurrentItem(false);
  });
}

void KSCollectionResultPageVC::viewDidAppear(bool animated) {
  ResultsPagerScreen::viewDidAppear(animated);
  if (isViewLoaded()) updateContent();
  // updateContent gives both indices the same page when it runs through, so they can differ here
  // after it returned early for want of a width or of tabs.
  if (preCurrentIndex != currentIndex && isViewLoaded()) {
    performUIUpdatesOnMain([weak = std::weak_ptr(sharedAs<KSCollectionResultPageVC>())] {
      if (const auto self = weak.lock()) self->moveToViewController(self->preCurrentIndex, false);
    });
  }
  isViewAppearing = false;
  if (State::firstTimeSearch) searchAndLoadData(State::ResultVC::searchText);
}

void KSCollectionResultPageVC::viewDidLayoutSubviews() {
  ResultsPagerScreen::viewDidLayoutSubviews();
  if (isViewLoaded()) updateContent();
  // Outside appearing and rotation a layout pass stops after updateContent, so it neither
  // invalidates the page layout nor puts the strip back on the current tab in the middle of a
  // swipe.
  if (!isViewAppearing && !isViewRotating) return;
  containerView->invalidateLayout();
  placeStripOnCurrentTab();
}

void KSCollectionResultPageVC::viewWillTransition(ui::Size size,
                                                  const std::shared_ptr<ui::TransitionCoordinator>& coordinator) {
  ResultsPagerScreen::viewWillTransition(size, coordinator);
  isViewRotating = true;
  // Runs before the page is saved, so that pageBeforeRotate matches the offset at the old width.
  // The offset is in points: 640 is page 2 at a width of 320, but at 568 it rounds to page 1, and
  // an update during the rotation could pick that page.
  updateContent();
  pageBeforeRotate = currentIndex;
  if (coordinator) {
    coordinator->animateAlongsideTransition({}, [weak = std::weak_ptr(sharedAs<KSCollectionResultPageVC>())](bool) {
      const auto self = weak.lock();
      if (!self) return;
      self->isViewRotating = false;
      // With the saved page back in place, updateContent records a tab change only if the offset
      // now stands for a different page.
      self->currentIndex = self->preCurrentIndex = self->pageBeforeRotate;
      if (self->isViewLoaded()) self->updateContent();
    });
  }
  containerView->reloadData();
  tabBarView->reloadData();
  // true scrolls the strip and false the pages; both come after the reloads, so they act on the
  // reloaded items.
  scrollToCurrentItem(true);
  scrollToCurrentItem(false);
}

void KSCollectionResultPageVC::traitCollectionDidChange(const ui::TraitCollection& previous) {
  ResultsPagerScreen::traitCollectionDidChange(previous);
  invalidateLayouts();
}

int KSCollectionResultPageVC::optionMenuIndex() const { return static_cast<int>(State::selectedServiceIndex); }

void KSCollectionResultPageVC::invalidateLayouts() {
  tabBarView->invalidateLayout();
  containerView->invalidateLayout();
}

void KSCollectionResultPageVC::scrollToCurrentItem(bool strip) {
  if (!tableAt(currentIndex)) return;
  const auto& view = strip ? std::static_pointer_cast<ui::CollectionView>(tabBarView) : containerView;
  view->scrollToItem(ui::IndexPath::forItem(currentIndex, 0), ui::CollectionViewScrollPosition::centeredHorizontally,
                     false);
}

}  // namespace searchkit
