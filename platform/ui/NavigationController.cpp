/*
 * Keeps a stack of screens as child controllers, the last one on top, and shows the top one's view
 * behind a navigation bar. Setting, pushing and popping note the old top, change the children and
 * then call showTop, which hands the bar its items and, if the top changed, swaps the views,
 * informs the delegate and wraps the appearance calls around an animation. Until the controller's
 * own view is loaded, installTopView does nothing; loadView calls it once the view is set.
 */
#include "platform/ui/NavigationController.h"

#include <algorithm>

#include "platform/foundation/Console.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationControllerDelegate.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SearchController.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/View.h"
#include "platform/ui/internal/Animator.h"

namespace platform::ui {
namespace {

bool isShowing(const ViewController& controller) {
  // Appearing counts too, so a top changed while this controller is still coming on screen gets
  // its appearance calls.
  return controller.appearanceState() == AppearanceState::appeared ||
         controller.appearanceState() == AppearanceState::appearing;
}

}  // namespace

NavigationController::NavigationController() : NavigationController(std::make_shared<NavigationBar>()) {}

NavigationController::NavigationController(std::shared_ptr<NavigationBar> navigationBar)
    : navigationBar_(navigationBar ? std::move(navigationBar) : std::make_shared<NavigationBar>()),
      popGesture_(std::make_shared<PanGestureRecognizer>()) {
  navigationBar_->setManagedByNavigationController();
}

void NavigationController::popGestureChanged(GestureRecognizer& recognizer) {
  // Acts only when the pan ends; with a single screen left the pop does nothing.
  if (recognizer.state() == GestureRecognizerState::ended) popViewController(true);
}

std::shared_ptr<NavigationController> NavigationController::withRootViewController(
    std::shared_ptr<ViewController> root) {
  auto navigation = std::make_shared<NavigationController>();
  navigation->setViewControllers({std::move(root)}, false);
  return navigation;
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers,
                                              bool animated) {
  std::vector<std::shared_ptr<ViewController>> stack;
  for (auto& controller : controllers) {
    // Nulls and repeats are dropped, keeping the first occurrence: A, null, B, A becomes A, B with
    // B on top.
    if (controller && std::find(stack.begin(), stack.end(), controller) == stack.end()) {
      stack.push_back(controller);
    }
  }
  auto previousTop = topViewController();
  // Has to be worked out before the children change. From A, B, setting A, C is a push because C
  // is new, while setting just A is a pop.
  const bool isPush = std::find(children().begin(), children().end(),
                                stack.empty() ? nullptr : stack.back()) == children().end();
  // A copy, because detaching changes the list of children.
  auto current = children();
  for (const auto& child : current) {
    if (std::find(stack.begin(), stack.end(), child) == stack.end()) detachChild(child);
  }
  for (const auto& controller : stack) attachChild(controller);
  // showTop takes the last child as the top, so the order asked for must be in place before it
  // runs.
  reorderChildren(stack);
  showTop(previousTop, animated, isPush);
}

void NavigationController::pushViewController(const std::shared_ptr<ViewController>& controller,
                                              bool animated) {
  // A screen that has a parent, is presented or is this controller itself is refused, and the
  // stack stays as it was.
  if (!controller || controller->parent() || controller->presentingViewController() ||
      controller.get() == this) {
    Console::log("Refusing to push " + (controller ? controller->displayName() : std::string("no screen")) +
                 ": it is already shown");
    return;
  }
  auto previousTop = topViewController();
  attachChild(controller);
  showTop(previousTop, animated, true);
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated) {
  if (children().size() < 2) return nullptr;
  // Keeping all but one pops exactly one screen, so the front element exists.
  auto popped = popAbove(children().size() - 1, animated);
  return popped.front();
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(bool animated) {
  if (children().empty()) return {};
  return popAbove(1, animated);
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(
    const std::shared_ptr<ViewController>& controller, bool animated) {
  auto found = std::find(children().begin(), children().end(), controller);
  if (!controller || found == children().end()) {
    Console::log("Cannot pop to " + (controller ? controller->displayName() : std::string("no screen")) +
                 ": it is not in the navigation stack");
    return {};
  }
  // With A, B, C and B asked for, the index is 1, two screens are kept and C is popped. Asking for
  // the top itself keeps them all and returns an empty list.
  return popAbove(static_cast<std::size_t>(found - children().begin()) + 1, animated);
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popAbove(std::size_t keptCount,
                                                                            bool animated) {
  // Copied before detaching, which changes the children; the copy also keeps the popped screens
  // alive for the caller, lowest first. The kept count must not exceed the number of children.
  std::vector<std::shared_ptr<ViewController>> popped(
      children().begin() + static_cast<std::ptrdiff_t>(keptCount), children().end());
  if (popped.empty()) return popped;
  auto previousTop = topViewController();
  for (const auto& controller : popped) detachChild(controller);
  showTop(previousTop, animated, false);
  return popped;
}

std::shared_ptr<ViewController> NavigationController::topViewController() const {
  return children().empty() ? nullptr : children().back();
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
  if (auto presented = presentedViewController()) return presented;
  return topViewController();
}

bool NavigationController::isNavigationBarHidden() const { return navigationBar_->isHidden(); }

void NavigationController::setNavigationBarHidden(bool hidden, bool) { navigationBar_->setHidden(hidden); }

void NavigationController::loadView() {
  auto view = std::make_shared<View>(Application::shared().screenBounds());
  navigationBar_->setFrame({0, 0, view->bounds().width(), NavigationBar::kHeight});
  view->addSubview(navigationBar_);
  // Done here and not in the constructor, where no shared pointer to the controller exists yet for
  // the delegate and the gesture target.
  navigationBar_->setDelegate(std::weak_ptr<NavigationBarDelegate>(sharedAs<NavigationController>()));
  popGesture_->addTarget(sharedAs<NavigationController>(), &NavigationController::popGestureChanged);
  view->addGestureRecognizer(popGesture_);
  // Must come before installTopView, which returns early while no view is set.
  setView(view);
  installTopView();
}

std::vector<std::shared_ptr<ViewController>> NavigationController::childrenForAppearance() const {
  auto top = topViewController();
  if (!top) return {};
  return {top};
}

void NavigationController::showTop(const std::shared_ptr<ViewController>& previousTop, bool animated,
                                   bool isPush) {
  auto top = topViewController();
  std::vector<std::shared_ptr<NavigationItem>> items;
  // The bar gets its items even when the top stays the same: going from A, B, C to A, C leaves C
  // on top but changes the back item from B to A.
  for (const auto& controller : children()) items.push_back(controller->sharedNavigationItem());
  navigationBar_->setItems(std::move(items));
  if (top == previousTop) return;

  auto delegate = this->delegate();
  if (delegate && top && previousTop) {
    delegate->animationControllerFor(
        *this, isPush ? NavigationControllerOperation::push : NavigationControllerOperation::pop, previousTop,
        top);
  }
  if (delegate && top) delegate->willShow(*this, top, animated);
  if (previousTop && previousTop->viewIfLoaded() &&
      previousTop->viewIfLoaded()->superview() == viewIfLoaded()) {
    previousTop->viewIfLoaded()->removeFromSuperview();
  }
  installTopView();
  // Read once and captured below, so each begin call gets its matching end call even if this
  // controller's state changes during the animation.
  const bool showing = isShowing(*this);
  if (showing) {
    if (previousTop) previousTop->beginAppearanceTransition(false, animated);
    if (top) top->beginAppearanceTransition(true, animated);
  }
  // Held weakly, so a running animation does not keep the controller alive. Both screens are
  // captured strongly, so a popped one still gets its end call.
  auto weakSelf = std::weak_ptr<NavigationController>(sharedAs<NavigationController>());
  if (animated) setTransitionCoordinator(std::make_shared<TransitionCoordinator>());
  auto coordinator = transitionCoordinator();
  Animator::transition(isPush ? AnimationKind::push : AnimationKind::pop, animated,
                       [weakSelf, previousTop, top, showing, animated, coordinator] {
                         if (showing) {
                           if (previousTop) previousTop->endAppearanceTransition();
                           if (top) top->endAppearanceTransition();
                         }
                         auto self = weakSelf.lock();
                         // A newer transition may have set its own coordinator meanwhile; that one
                         // must stay.
                         if (self && coordinator && self->transitionCoordinator() == coordinator) {
                           self->setTransitionCoordinator(nullptr);
                         }
                         // Finished only after it is cleared, so code this runs no longer finds it
                         // on the controller.
                         if (coordinator) coordinator->finish(false);
                         auto delegate = self ? self->delegate() : nullptr;
                         if (delegate && top) delegate->didShow(*self, top, animated);
                       });
}

void NavigationController::installTopView() {
  auto view = viewIfLoaded();
  auto top = topViewController();
  if (!view || !top) return;
  auto topView = top->view();
  // A screen pushed while this one's view loaded is on top now and has installed its own view.
  if (top != topViewController()) return;
  topView->setFrame(view->bounds());
  // Index 0 puts the screen beneath the navigation bar, which is already a subview.
  view->insertSubview(topView, 0);
  if (const auto shown = shownSearchBar_.lock(); shown && shown->superview() == view)
    shown->removeFromSuperview();
  if (const auto& search = top->navigationItem().searchController()) {
    const auto& bar = search->searchBar();
    const auto bounds = view->bounds();
    const double height = bar->fullHeight();
    bar->setFrame({0, NavigationBar::kHeight, bounds.width(), height});
    view->addSubview(bar);
    shownSearchBar_ = bar;
    const double below = NavigationBar::kHeight + height;
    // With a search bar 56 high in a view 800 high, the search bar spans 44 to 100 and the screen
    // gets the 700 below. In a view shorter than both bars the height stops at 0 instead of going
    // negative.
    topView->setFrame({0, below, bounds.width(), std::max(0.0, bounds.height() - below)});
  }
  // The screen's title view is known once its view has loaded.
  navigationBar_->showTopTitleView();
}

}  // namespace platform::ui
