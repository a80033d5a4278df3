/*
 * Swaps the pages on show while keeping the child list, the scroll view's contents and the
 * appearance calls in step. A swipe asks the data source for the neighbouring page and then takes
 * the same path as pages set in code, adding the delegate calls around it. Pages may be set before
 * the view exists; they are placed when it loads.
 */
#include "platform/ui/PageViewController.h"

#include <algorithm>

#include "platform/ui/Application.h"
#include "platform/ui/PageViewControllerDataSource.h"
#include "platform/ui/PageViewControllerDelegate.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/internal/Animator.h"

namespace platform::ui {

PageViewController::PageViewController(PageTransitionStyle style, PageNavigationOrientation orientation)
    : transitionStyle_(style), orientation_(orientation), scrollView_(std::make_shared<ScrollView>()) {}

void PageViewController::setViewControllers(std::vector<std::shared_ptr<ViewController>> pages,
                                            PageNavigationDirection direction, bool animated,
                                            std::function<void(bool)> completion) {
  std::erase(pages, nullptr);
  const auto previous = children();
  // Read once and captured below, so whether the end calls are sent matches the begin calls even
  // if this controller's state changes in between.
  const bool showing = appearanceState() == AppearanceState::appeared;
  for (const auto& page : previous) {
    if (std::find(pages.begin(), pages.end(), page) != pages.end()) continue;
    if (showing) page->beginAppearanceTransition(false, animated);
    // viewIfLoaded avoids building a view just to remove it, and the superview check leaves alone
    // a view that has since moved to another parent.
    if (auto pageView = page->viewIfLoaded(); pageView && pageView->superview() == scrollView_) {
      pageView->removeFromSuperview();
    }
    detachChild(page);
  }
  std::vector<std::shared_ptr<ViewController>> arriving;
  for (const auto& page : pages) {
    if (std::find(previous.begin(), previous.end(), page) == previous.end()) arriving.push_back(page);
    attachChild(page);
  }
  reorderChildren(pages);
  installPageViews();
  if (showing) {
    for (const auto& page : arriving) page->beginAppearanceTransition(true, animated);
  }
  const auto kind = direction == PageNavigationDirection::forward ? AnimationKind::push : AnimationKind::pop;
  // The captured lists hold the pages strongly, so a page detached above stays alive until its end
  // call.
  Animator::transition(kind, animated, [previous, arriving, showing, completion = std::move(completion)] {
    if (showing) {
      for (const auto& page : previous) page->endAppearanceTransition();
      for (const auto& page : arriving) page->endAppearanceTransition();
    }
    if (completion) completion(true);
  });
}

bool PageViewController::swipe(PageNavigationDirection direction) {
  auto dataSource = this->dataSource();
  // The neighbour is found relative to the first child, so a swipe needs at least one page already
  // set.
  if (!dataSource || children().empty()) return false;
  auto current = children().front();
  auto next = direction == PageNavigationDirection::forward
                  ? dataSource->viewControllerAfter(*this, current)
                  : dataSource->viewControllerBefore(*this, current);
  // A data source that answers with the current page is treated as having no page that way.
  if (!next || next == current) return false;
  if (auto delegate = this->delegate()) delegate->willTransitionTo(*this, {next});
  // Copied before setViewControllers changes the children, so the delegate can be told which pages
  // left.
  auto previous = children();
  // Held weakly so a pending completion doesn't keep the controller alive; if it has gone by then,
  // the delegate isn't called.
  auto weakSelf = std::weak_ptr<PageViewController>(sharedAs<PageViewController>());
  setViewControllers({next}, direction, true, [weakSelf, previous](bool finished) {
    auto self = weakSelf.lock();
    auto delegate = self ? self->delegate() : nullptr;
    if (delegate) delegate->didFinishAnimating(*self, finished, previous, true);
  });
  return true;
}

void PageViewController::loadView() {
  auto view = std::make_shared<View>(Application::shared().screenBounds());
  view->addSubview(scrollView_);
  // Must come before installPageViews, which returns early until a view is loaded and takes its
  // size from it.
  setView(view);
  installPageViews();
}

void PageViewController::installPageViews() {
  if (!isViewLoaded()) return;
  // The pager may have been resized by its container since it loaded: the pages fill it as it is now.
  scrollView_->setFrame(view()->bounds());
  for (const auto& page : children()) {
    auto pageView = page->view();
    pageView->setFrame({{0, 0}, scrollView_->bounds().size});
    scrollView_->addSubview(pageView);
  }
}

}  // namespace platform::ui
