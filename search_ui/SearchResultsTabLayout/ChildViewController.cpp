/*
 * Runs a horizontally paged scroll view whose pages are child view controllers, attaching those
 * near the visible offset and detaching the rest. Scrolling, layout changes and reloads all lead
 * to updateContent, which derives the current tab from the offset and tells the listeners. Moves
 * to a tab therefore set the offset and let the index follow. The page list comes from the data
 * source, which must be set before the view loads. The first tab comes from the index stored in
 * SearchResultsViewModel.
 */
#include "search_ui/SearchResultsTabLayout/ChildViewController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/ui/NavigationController.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/View.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/SearchResultsTabLayout/IndicatorInfoProvider.h"
#include "search_ui/SearchResultsTabLayout/TabViewProgressDelegate.h"
#include "search_ui/SearchResultsTabLayout/TableViewController.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

// Aborts in release builds too, unlike an assert, so callers may rely on it not returning.
[[noreturn]] void programmingError(const char* message) {
  std::fputs(message, stderr);
  std::fputc('\n', stderr);
  std::abort();
}

const auto kFlexibleSize = ui::AutoresizingMask::flexibleWidth | ui::AutoresizingMask::flexibleHeight;

}  // namespace

ChildViewController::ChildViewController() : currentIndex(storedTabIndex()) {}

// Limits the 64-bit stored index to what an int can hold. The number of tabs is not known yet, so
// a stored 9 with three tabs passes here and is cut to 2 once updateContent or a reload sees the
// page list.
int ChildViewController::storedTabIndex() {
  return static_cast<int>(
      std::clamp<std::int64_t>(SearchResultsViewModel::selectedServiceIndex, 0, std::numeric_limits<int>::max()));
}

double ChildViewController::pageWidth() const { return containerView ? containerView->bounds().width() : 0; }

SwipeDirection ChildViewController::swipeDirection() const {
  const double x = containerView ? containerView->contentOffset().x : 0;
  if (x > lastContentOffset) return SwipeDirection::right;
  if (x < lastContentOffset) return SwipeDirection::left;
  return SwipeDirection::none;
}

double ChildViewController::scrollPercentage() const {
  const double w = pageWidth();
  // Before layout the width can be 0, and the remainder and division below would then give no
  // usable number.
  if (w == 0) return 0;
  const double x = containerView->contentOffset().x;
  if (swipeDirection() == SwipeDirection::right) return 1 - std::fmod(x >= 0 ? x : w + x, w) / w;
  const double m = std::fmod(x, w);
  return m == 0 ? 1 : m / w;
}

// Centres a page as wide as the pager's view within its slot. With a page width of 320 and a view
// width of 300, child 2 starts at 640 + 10 = 650.
double ChildViewController::offsetForChild(int index) const {
  const double viewWidth = isViewLoaded() ? viewIfLoaded()->bounds().width() : 0;
  return index * pageWidth() + (pageWidth() - viewWidth) * 0.5;
}

// Rounds to the nearest page, switching at half a page. With a width of 320, offset 150 gives 630
// / 320, cut to 1, so page 0, while offset 170 gives 650 / 320, cut to 2, so page 1. Adding a
// whole page before the cut and taking it off afterwards keeps small negative offsets right: -200
// gives 280 / 320, cut to 0, so page -1.
int ChildViewController::virtualPageFor(double contentOffset) const {
  const double w = pageWidth();
  if (w == 0) return 0;
  return static_cast<int>(std::trunc((contentOffset + 1.5 * w) / w)) - 1;
}

ChildViewController::IndicatorData ChildViewController::progressiveIndicatorData(int virtualPage) const {
  const int c = currentIndex;
  const int n = static_cast<int>(viewControllers.size());
  const double p = scrollPercentage();
  switch (swipeDirection()) {
    case SwipeDirection::right:
      if (virtualPage < 0) return {0, -1, p};
      if (p > 0.5) return {std::min(c + 1, n - 1), c, p};
      return {c, c - 1, p};
    case SwipeDirection::left:
      if (virtualPage > n - 1) return {n - 1, n, p};
      if (p >= 0.5) return {std::max(c - 1, 0), c, p};
      return {c, c + 1, p};
    default:
      return {c, c, p};
  }
}

void ChildViewController::attach(const std::shared_ptr<ui::ViewController>& page, int position) {
  const ui::Rect frame{offsetForChild(position), 0, view()->bounds().width(),
                       containerView->bounds().height()};
  // A page that is already a child just gets its new frame. Running the full sequence again would
  // send it appearance calls although it never left.
  if (page->parent().get() == this) {
    page->view()->setFrame(frame);
    page->view()->setAutoresizingMask(kFlexibleSize);
    return;
  }
  // The containment steps are bracketed by the appearance pair, and didMove comes after the view
  // is in the hierarchy. The begin and end calls must stay matched.
  page->beginAppearanceTransition(true, false);
  attachChild(page);
  page->view()->setFrame(frame);
  page->view()->setAutoresizingMask(kFlexibleSize);
  containerView->addSubview(page->view());
  page->didMove(sharedAs<ui::ViewController>());
  page->endAppearanceTransition();
}

// Mirrors attach: the page is told it will lose its parent before its view and the parent link go.
void ChildViewController::detach(const std::shared_ptr<ui::ViewController>& page, bool animated) {
  page->beginAppearanceTransition(false, animated);
  page->willMove(nullptr);
  // Asks for the view only if it is loaded, so that removing a page does not create its view.
  if (auto pageView = page->viewIfLoaded()) pageView->removeFromSuperview();
  detachChild(page);
  page->endAppearanceTransition();
}

// Brings attached pages, current index and listeners in line with the scroll offset. It can run
// many times during one scroll, so listeners hear of a tab switch only when the index really
// changes.
void ChildViewController::updateContent() {
  if (!containerView) return;
  const ui::Size size = containerView->bounds().size;
  // A new width moves the page boundaries, so the offset is set again to keep the same page in
  // view. lastSize is stored first, so that a didScroll raised by setting the offset does not
  // enter this branch again.
  if (lastSize.width != size.width) {
    lastSize = size;
    containerView->setContentOffset({pageOffset(currentIndex), 0});
  }
  lastSize = size;

  // During a long animated jump the temporary order decides which page sits where; otherwise the
  // real list does. Either way this is a copy, so the loop is not disturbed if the list is
  // replaced meanwhile.
  const auto pages = ChildViewControllersForScrolling.value_or(viewControllers);
  const double w = pageWidth();
  containerView->setContentSize({w * static_cast<double>(pages.size()), containerView->contentSize().height});
  const double x = containerView->contentOffset().x;
  for (int i = 0; i < static_cast<int>(pages.size()); ++i) {
    const auto& page = pages[static_cast<std::size_t>(i)];
    // Keeps pages less than one width away. With pages starting at 0, 320 and 640 and an offset of
    // 400, the second and third are attached and the first is detached. At rest on a page its
    // neighbours are exactly one width away and are dropped.
    if (std::fabs(x - pageOffset(i)) < w) {
      attach(page, i);
    } else if (page->parent().get() == this) {
      detach(page, false);
    }
  }

  // Without pages there is no tab to switch to or point at.
  if (viewControllers.empty()) {
    currentIndex = preCurrentIndex = 0;
    return;
  }
  const int old = currentIndex;
  const int virtualPage = virtualPageFor(x);
  // Overscroll can give a virtual page of -1 or one past the end. The index is clamped to a real
  // tab, while the unclamped page is still handed to progressiveIndicatorData below.
  const int now = std::clamp(virtualPage, 0, static_cast<int>(viewControllers.size()) - 1);
  currentIndex = preCurrentIndex = now;
  if (now != old) {
    if (auto switcher = tabSwitchDelegate.lock()) switcher->tabBarSwitched(now);
  }
  // A pager that is itself a TabViewProgressDelegate gets the scroll progress, and the plain
  // delegate is then not called.
  if (auto* progress = dynamic_cast<TabViewProgressDelegate*>(this)) {
    const auto data = progressiveIndicatorData(virtualPage);
    progress->updateIndicator(*this, data.fromIndex, data.toIndex, data.progressPercentage, now != old);
  } else if (auto listener = delegate.lock()) {
    // The old index may lie past the end if the list has shrunk, so it is cut to the last page.
    listener->updateIndicator(*this, std::min(old, static_cast<int>(pages.size()) - 1), now);
  }
}

void ChildViewController::moveToViewController(int index, bool animated) {
  // Before the view loads the target is just recorded; viewDidAppear moves there if
  // preCurrentIndex still differs from currentIndex by then.
  if (!isViewLoaded() || index == currentIndex) {
    preCurrentIndex = index;
    return;
  }
  const int count = static_cast<int>(viewControllers.size());
  // Without the page there is nothing to scroll to (no pages at all, say).
  if (index < 0 || index >= count) return;
  // For an animated move over more than one tab. Going from 0 to 4, pages 0 and 3 swap places, the
  // offset jumps to slot 3, where page 0 now sits, and one page of scrolling leads to 4.
  if (animated && std::abs(currentIndex - index) > 1 && currentIndex >= 0 && currentIndex < count) {
    // The current page stands in for the neighbour of the target, so one page's scroll shows.
    const int neighbour = currentIndex < index ? index - 1 : index + 1;
    auto pages = viewControllers;
    std::swap(pages[static_cast<std::size_t>(currentIndex)], pages[static_cast<std::size_t>(neighbour)]);
    // Must be set before the offset jumps, since updateContent uses this order to place the pages.
    ChildViewControllersForScrolling = std::move(pages);
    containerView->setContentOffset({pageOffset(neighbour), 0}, false);
    // Blocks taps and drags until didEndScrollingAnimation turns them on again, so the temporary
    // order is not disturbed midway.
    setTouchesEnabled(false);
    containerView->setContentOffset({pageOffset(index), 0}, true);
    return;
  }
  // An unanimated move enables touches straight away, as it has no animation whose end would do
  // so.
  setTouchesEnabled(!animated);
  containerView->setContentOffset({pageOffset(index), 0}, animated);
}

// Prefers the navigation controller's view, so that its bar is blocked along with the pages.
void ChildViewController::setTouchesEnabled(bool enabled) {
  const auto navigation = navigationController();
  const auto target = navigation ? navigation->view() : view();
  target->setUserInteractionEnabled(enabled);
}

void ChildViewController::didScroll(ui::ScrollView& scrollView) {
  // Ignores calls from other scroll views, whose offsets say nothing about the current tab.
  if (&scrollView != containerView.get()) return;
  updateContent();
  // Stored after the update, because updateContent compares the new offset with the previous one
  // through swipeDirection.
  lastContentOffset = scrollView.contentOffset().x;
}

void ChildViewController::didEndScrollingAnimation(ui::ScrollView& scrollView) {
  if (&scrollView != containerView.get()) return;
  // The real order must be back before updateContent runs, or the swapped pages would stay in each
  // other's slots.
  ChildViewControllersForScrolling.reset();
  setTouchesEnabled(true);
  updateContent();
}

// Detaches the pages, fetches a new list if the service list was altered, and lets updateContent
// attach what is near the current tab. Before the view is loaded it does nothing and leaves the
// altered flag set for a later call.
void ChildViewController::reloadPagerTabStripView() {
  if (!isViewLoaded()) return;
  // Every attached page, also one the list no longer holds.
  const auto attached = children();
  for (const auto& page : attached) detach(page, true);
  if (SearchResultsViewModel::isViewControllersAltered) {
    MultiPortalUtil::resetMultiPortalState();
    reloadViewControllers();
    SearchResultsViewModel::isViewControllersAltered = false;
    for (const auto& page : viewControllers) {
      if (const auto table = std::dynamic_pointer_cast<TableViewController>(page))
        table->tableView()->reloadData();
    }
  }
  const int count = static_cast<int>(viewControllers.size());
  containerView->setContentSize({pageWidth() * count, containerView->contentSize().height});
  // After a rebuild from five tabs to three, index 4 becomes 2; with no tabs left it becomes 0.
  if (currentIndex >= count) currentIndex = std::max(count - 1, 0);
  preCurrentIndex = currentIndex;
  containerView->setContentOffset({pageOffset(currentIndex), 0});
  updateContent();
}

// Needs a live data source and pages that provide indicator info, and aborts otherwise. The pages
// are checked before the stored list is replaced.
void ChildViewController::reloadViewControllers() {
  const auto source = datasource.lock();
  if (!source) programmingError("dataSource must not be nil");
  auto pages = source->viewControllersFor(*this);
  for (const auto& page : pages) {
    if (!std::dynamic_pointer_cast<IndicatorInfoProvider>(page)) {
      programmingError(
          "Every view controller provided by PagerTabStripDataSource's viewControllers(for:) method must "
          "conform to "
          " InfoProvider");
    }
  }
  // No pages (the user has no service list) is no error: the pager stays empty.
  viewControllers = std::move(pages);
}

void ChildViewController::viewDidLoad() {
  KSViewController::viewDidLoad();
  const auto root = view();
  // A container set up beforehand is kept and just configured.
  if (!containerView) {
    containerView =
        std::make_shared<ui::ScrollView>(ui::Rect{0, 0, root->bounds().width(), root->bounds().height()});
    containerView->setAutoresizingMask(kFlexibleSize);
  }
  if (!containerView->superview()) root->addSubview(containerView);
  containerView->setBackgroundColor(ColorConstants::ResultVC::ResultCell::CardViewbackgroundColor());
  containerView->setBounces(true);
  containerView->setAlwaysBounceHorizontal(true);
  containerView->setAlwaysBounceVertical(false);
  containerView->setScrollsToTop(false);
  // This pager's own delegate part, also where a subclass is a second kind of scroll delegate.
  containerView->setDelegate(std::shared_ptr<ui::ScrollViewDelegate>(
      sharedAs<ui::ViewController>(), static_cast<ui::ScrollViewDelegate*>(this)));
  containerView->setShowsVerticalScrollIndicator(false);
  containerView->setShowsHorizontalScrollIndicator(false);
  containerView->setPagingEnabled(true);
  // Fills the list without attaching pages; that waits for updateContent, when the size is known.
  reloadViewControllers();
}

// True or false begins an appearance transition on the attached pages, and nullopt ends it. The
// will and did methods below must stay paired, or pages would be left mid-transition.
void ChildViewController::forwardAppearance(std::optional<bool> appearing, bool animated) {
  // A copy, since a page's callback may change the set of children.
  const auto pages = children();
  for (const auto& page : pages) {
    if (appearing) {
      page->beginAppearanceTransition(*appearing, animated);
    } else {
      page->endAppearanceTransition();
    }
  }
}

void ChildViewController::viewWillAppear(bool animated) {
  KSViewController::viewWillAppear(animated);
  isViewAppearing = true;
  forwardAppearance(true, animated);
}

void ChildViewController::viewDidAppear(bool animated) {
  KSViewController::viewDidAppear(animated);
  // Records the size on screen, so a later layout pass at the same size skips updateContent.
  if (containerView) lastSize = containerView->bounds().size;
  if (preCurrentIndex != currentIndex) moveToViewController(preCurrentIndex, true);
  isViewAppearing = false;
  forwardAppearance(std::nullopt, animated);
}

void ChildViewController::viewWillDisappear(bool animated) {
  KSViewController::viewWillDisappear(animated);
  forwardAppearance(false, animated);
}

void ChildViewController::viewDidDisappear(bool animated) {
  KSViewController::viewDidDisappear(animated);
  forwardAppearance(std::nullopt, animated);
}

void ChildViewController::viewDidLayoutSubviews() {
  KSViewController::viewDidLayoutSubviews();
  // Layout passes can be frequent, so only a changed size triggers work. A change of height alone
  // also counts, since page frames use the container's height.
  if (isViewLoaded() && containerView && lastSize != containerView->bounds().size) updateContent();
}

void ChildViewController::viewWillTransition(ui::Size size,
                                             const std::shared_ptr<ui::TransitionCoordinator>& coordinator) {
  KSViewController::viewWillTransition(size, coordinator);
  isViewRotating = true;
  // Layout during the rotation may run updateContent, which rewrites currentIndex, so the page is
  // saved here and put back at the end.
  pageBeforeRotate = currentIndex;
  if (containerView) containerView->setFrame({containerView->frame().origin, size});
  if (!coordinator) return;
  // The completion holds the pager weakly, so a pager released during the rotation is not kept
  // alive and the callback does nothing.
  coordinator->animateAlongsideTransition(
      {}, [weak = std::weak_ptr<ui::ViewController>(sharedAs<ui::ViewController>())](bool) {
        const auto pager = std::static_pointer_cast<ChildViewController>(weak.lock());
        if (!pager) return;
        pager->isViewRotating = false;
        pager->currentIndex = pager->preCurrentIndex = pager->pageBeforeRotate;
        if (pager->isViewLoaded() && pager->containerView &&
            pager->lastSize != pager->containerView->bounds().size) {
          pager->updateContent();
        }
      });
}

}  // namespace searchkit
