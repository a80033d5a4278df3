/*
 * Puts screens over one another and takes them off again, keeping two links in step: the
 * presenter's presented_ and the presented screen's presentation_, the record that holds its
 * container. present sets both and then animates. dismiss finds the presenter, lets a delegate's
 * animator run first if there is one, and ends in dismissChain, which removes the screen and
 * everything over it. beginDismissal must come before finishDismissal, as it marks the records as
 * leaving and starts the appearance calls that the other ends. Requests made while the window is
 * kept wait in it, and the end of a dismissal asks it to show them.
 */
#include "platform/ui/internal/ModalPresentation.h"

#include <algorithm>
#include <utility>

#include "platform/foundation/Console.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/PresentationController.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewControllerTransitioning.h"
#include "platform/ui/ViewControllerTransitioningDelegate.h"
#include "platform/ui/Window.h"
#include "platform/ui/internal/Animator.h"
#include "platform/ui/internal/TransitionContainerView.h"

namespace platform::ui {
namespace {

std::string nameOf(const std::shared_ptr<ViewController>& controller) {
  return controller ? controller->displayName() : "(none)";
}

// Tests `from` itself before walking on to its presenters, so a screen asked to go over itself is
// caught too.
bool isInPresentingChain(const std::shared_ptr<ViewController>& candidate,
                         std::shared_ptr<ViewController> from) {
  for (; from; from = from->presentingViewController()) {
    if (from == candidate) return true;
  }
  return false;
}

// Where a view stands: its superview, none when it is out of the tree, and its place there.
struct ViewPlace {
  std::weak_ptr<View> view;
  std::weak_ptr<View> superview;
  std::size_t index = 0;
};

// A null view, or one without a superview, gives an empty superview, which restorePlace reads as
// out of the tree.
ViewPlace placeOf(const std::shared_ptr<View>& view) {
  ViewPlace place{view, {}, 0};
  if (const auto superview = view ? view->superview() : nullptr) {
    const auto& siblings = superview->subviews();
    place.superview = superview;
    place.index =
        static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), view) - siblings.begin());
  }
  return place;
}

// Acts only when the superview has changed: a view still under the recorded one keeps its present
// index. If the recorded superview was empty or has since been destroyed, the view is taken out of
// wherever it is now.
void restorePlace(const ViewPlace& place) {
  const auto view = place.view.lock();
  const auto superview = place.superview.lock();
  if (!view || view->superview() == superview) return;
  if (superview) {
    superview->insertSubview(view, place.index);
  } else {
    view->removeFromSuperview();
  }
}

}  // namespace

// Works from the topmost ancestor of `source`, so a child asks on behalf of the screen that
// contains it. A refusal is logged and returns before any link or view changes, and `completion`
// does not run.
void ModalPresentation::present(const std::shared_ptr<ViewController>& source,
                                const std::shared_ptr<ViewController>& presented, bool animated,
                                Completion completion) {
  auto presenter = source ? source->topAncestor() : nullptr;
  auto refuse = [&](const std::string& why) {
    Console::log("Refusing to present " + nameOf(presented) + " on " + nameOf(presenter) + ": " + why);
  };
  if (!presenter || !presented) return refuse("a screen is missing");
  auto presenterView = presenter->viewIfLoaded();
  auto window = presenterView ? presenterView->window() : nullptr;
  // Tested before the refusals below, so a request made while the window is kept waits instead of
  // failing because the presenter still has a screen over it. It is judged afresh when its turn
  // comes.
  if (window && window->keptByRoot()) {
    return presentWhenFree(*window, presented, animated, std::move(completion));
  }
  if (presenter->presented_) return refuse("it is already presenting " + nameOf(presenter->presented_));
  // A screen with a record is already presented, one with a parent belongs to another screen, and
  // one in the presenter's own chain would close the chain into a loop.
  if (presented->presentation_ || presented->parent() || isInPresentingChain(presented, presenter)) {
    return refuse("the screen is already shown elsewhere");
  }
  if (!window) return refuse("its view is not in a window");

  presented->loadViewIfNeeded();
  NotificationCenter::defaultCenter().post(ModalPresentation::kWillPresentInWindowNotification, window.get());
  std::shared_ptr<PresentationController> presentationController;
  const auto style = presented->modalPresentationStyle();
  if (auto delegate = presented->transitioningDelegate();
      delegate && style == ModalPresentationStyle::custom) {
    presentationController = delegate->presentationController(presented, presenter, source);
  }
  // Reached for the other styles, and for custom when there is no delegate or it supplies nothing.
  if (!presentationController) {
    presentationController = std::make_shared<PresentationController>(presented, presenter);
  }

  // Shared by the presented screen and the end of the animation below, so the record outlives a
  // dismissal that drops it from the screen before the animation has ended.
  auto record = std::make_shared<ModalPresentation>();
  record->presenter_ = presenter;
  record->presentationController_ = presentationController;
  // For the custom style the presentation controller decides; the remaining styles leave the
  // presenter's view in place beneath.
  record->removesPresenter_ =
      style == ModalPresentationStyle::fullScreen ||
      (style == ModalPresentationStyle::custom && presentationController->shouldRemovePresentersView());
  record->container_ = std::make_shared<TransitionContainerView>(window->bounds(), presentationController);
  window->addSubview(record->container_);
  presentationController->containerView_ = record->container_;
  // These two links are set together: presentedChain follows presented_, and its users read
  // presentation_ of the screens it lists without a null test.
  presenter->presented_ = presented;
  presented->presentation_ = record;

  // Made first, so that it exists by the time presentationTransitionWillBegin and the appearance
  // calls run.
  presented->transitionCoordinator_ = std::make_shared<TransitionCoordinator>();
  presentationController->presentationTransitionWillBegin();
  if (auto presentedView = presentationController->presentedView()) {
    presentedView->setFrame(presentationController->frameOfPresentedViewInContainerView());
    record->container_->addSubview(presentedView);
  }
  presented->beginAppearanceTransition(true, animated);
  if (record->removesPresenter_) presenter->beginAppearanceTransition(false, animated);
  // Whatever the style, what lies beneath is out of the person's reach from now on.
  window->noticeFront();

  Animator::transition(AnimationKind::presentation, animated,
                       [record, presented, completion = std::move(completion)] {
                         presented->endAppearanceTransition();
                         auto presenter = record->presenter();
                         // A dismissal may begin before this runs. Then the presenter is not
                         // covered, since dismissChain may have called uncoverPresenter already
                         // and nothing later would put the view back.
                         if (record->removesPresenter_ && presenter && !record->dismissing_) {
                           presenter->endAppearanceTransition();
                           record->coverPresenter();
                         }
                         record->presentationController_->presentationTransitionDidEnd(true);
                         endTransition(*presented);
                         if (completion) completion();
                       });
}

void ModalPresentation::presentWhenFree(Window& window, const std::shared_ptr<ViewController>& presented,
                                        bool animated, Completion completion) {
  // What the screen was asked over may be gone by then: it goes over whatever the window shows on top.
  window.showWhenFree([presented, animated, completion = std::move(completion)](Window& shownIn) {
    // Looked up when the window calls back, not when the request was made. With B and C over root
    // A the chain is {B, C} and the screen goes over C; with nothing over A it goes over A.
    const auto root = shownIn.rootViewController();
    if (!root) return;
    const auto chain = presentedChain(*root);
    present(chain.empty() ? root : chain.back(), presented, animated, completion);
  });
}

// With A presenting B and B presenting C, a call from A takes off B and C, a call from B takes off
// C, and a call from C, which presents nothing, takes off C itself through its presenter B. A
// child counts as its topmost ancestor.
void ModalPresentation::dismiss(const std::shared_ptr<ViewController>& source, bool animated,
                                Completion completion) {
  auto context = source ? source->topAncestor() : nullptr;
  std::shared_ptr<ViewController> presenter;
  if (context && context->presented_) {
    presenter = context;
  } else if (context && context->presentation_) {
    presenter = context->presentation_->presenter();
  }
  if (!presenter) {
    Console::log("Nothing to dismiss from " + nameOf(source));
    return;
  }
  auto chain = presentedChain(*presenter);
  const auto first = chain.front()->presentation_;
  if (first->dismissing_) {
    Console::log("Ignoring dismissal of " + nameOf(chain.front()) + ": it is already being dismissed");
    return;
  }
  if (dismissByCustomTransition(presenter, chain, completion)) return;
  dismissChain(presenter, chain, animated, std::move(completion));
}

// Takes one screen out from under others by removing the whole pile and rebuilding the rest. With
// B, C and D over A, dismissing B alone removes all three without animation and then presents C
// over A and D over C.
void ModalPresentation::dismissAlone(const std::shared_ptr<ViewController>& presented, bool animated,
                                     Completion completion) {
  const auto presenter =
      presented && presented->presentation_ ? presented->presentation_->presenter() : nullptr;
  if (!presenter) {
    Console::log("Nothing to dismiss from " + nameOf(presented));
    return;
  }
  // What is on its way out already leaves for good; what stays over the screen comes back.
  Chain staying;
  for (const auto& over : presentedChain(*presented)) {
    // Whatever lies over a leaving screen goes with it, so nothing further up can stay either.
    if (over->presentation_->dismissing_) break;
    staying.push_back(over);
  }
  // With nothing to bring back this is an ordinary dismissal, so it may be animated.
  if (staying.empty()) return dismiss(presenter, animated, std::move(completion));
  // A dismissal takes everything over the screen along: what stays is back at once.
  dismiss(presenter, false, [presenter, staying = std::move(staying), completion = std::move(completion)] {
    presentInTurn(presenter, staying, completion);
  });
}

// Presents the lowest screen of the list and goes on from its completion, with that screen as the
// next one beneath. `completion` runs once the list is empty.
void ModalPresentation::presentInTurn(const std::shared_ptr<ViewController>& beneath, Chain chain,
                                      Completion completion) {
  if (chain.empty()) {
    if (completion) completion();
    return;
  }
  const auto next = chain.front();
  chain.erase(chain.begin());
  present(beneath, next, false, [next, chain = std::move(chain), completion = std::move(completion)] {
    presentInTurn(next, chain, completion);
  });
}

// False means that no animator was supplied and nothing has changed. `completion` comes by
// reference and is moved from only once there is an animator, so the caller can still hand it to
// dismissChain.
bool ModalPresentation::dismissByCustomTransition(const std::shared_ptr<ViewController>& presenter,
                                                  const Chain& chain, Completion& completion) {
  const auto dismissed = chain.front();
  const auto delegate = dismissed->transitioningDelegate();
  const auto animator = delegate ? delegate->dismissalAnimationController(dismissed) : nullptr;
  if (!animator) return false;
  const auto first = dismissed->presentation_;
  // A second dismissal waits until this one has ended either way.
  first->dismissing_ = true;
  // The animator may move the presenter's view into the container, which leaves with the dismissed
  // screen: the system puts that view back where it stood once the transition ends either way.
  auto context = std::make_shared<ViewControllerContextTransitioning>(
      dismissed, presenter, first->container_,
      [weakPresenter = std::weak_ptr<ViewController>(presenter), chain, first,
       presenterPlace = placeOf(windowLevelView(*presenter)), window = std::weak_ptr<Window>(first->container_->window()),
       completion = std::move(completion)](bool didComplete) mutable {
        // Cleared for the undone case, where the screen must be open to dismissal again; when the
        // transition completed, beginDismissal sets it anew.
        first->dismissing_ = false;
        // Must precede dismissChain, which takes the container away with any view still inside it.
        restorePlace(presenterPlace);
        const auto presenter = weakPresenter.lock();
        // Undone: the screen stays as it was, and no longer holds back what waits behind its leaving.
        if (!didComplete || !presenter) {
          if (const auto shownIn = window.lock()) shownIn->showWaiting();
          return;
        }
        // The animator moved the views already.
        dismissChain(presenter, chain, false, std::move(completion));
      });
  if (const auto interactor = delegate->dismissalInteractionController(animator)) {
    interactor->startInteractiveTransition(context, animator);
  } else {
    animator->animateTransition(context);
  }
  // The dismissal is under way, or has ended already if the animator finished at once; the rest
  // belongs to the callback above.
  return true;
}

// The last stage of both ways out, with or without a custom animator. Only the lowest record's
// presenter is uncovered, as the presenters further up are in the chain and leave too.
void ModalPresentation::dismissChain(const std::shared_ptr<ViewController>& presenter, const Chain& chain,
                                     bool animated, Completion completion) {
  const auto first = chain.front()->presentation_;
  const std::weak_ptr<Window> window = first->container_->window();
  beginDismissal(chain, animated);
  // The view goes back before the animation starts, so that the presenter already lies beneath the
  // screen that leaves.
  if (first->removesPresenter_) {
    first->uncoverPresenter();
    presenter->beginAppearanceTransition(true, animated);
  }
  Animator::transition(AnimationKind::dismissal, animated,
                       [weakPresenter = std::weak_ptr<ViewController>(presenter), chain, first, window,
                        completion = std::move(completion)] {
                         // The presenter is held weakly and may be gone by now; the chain is held
                         // strongly and is taken down regardless.
                         auto presenter = weakPresenter.lock();
                         finishDismissal(presenter, chain);
                         for (const auto& presented : chain) endTransition(*presented);
                         if (first->removesPresenter_ && presenter) presenter->endAppearanceTransition();
                         if (const auto shownIn = window.lock()) shownIn->noticeFront();
                         if (completion) completion();
                         // What waited for the screen to leave goes over what the completion left.
                         if (const auto shownIn = window.lock()) {
                           shownIn->showWaiting();
                           NotificationCenter::defaultCenter().post(Window::kDidDismissNotification,
                                                                    shownIn.get());
                         }
                       });
}

// Runs both halves of a dismissal in one go, with no animation or completion and no appearance
// calls to the presenter. The local chain keeps the screens alive while finishDismissal cuts the
// links between them.
void ModalPresentation::discardAll(const std::shared_ptr<ViewController>& presenter) {
  if (!presenter || !presenter->presented_) return;
  auto chain = presentedChain(*presenter);
  beginDismissal(chain, false);
  finishDismissal(presenter, chain);
  for (const auto& presented : chain) endTransition(*presented);
}

bool ModalPresentation::isDismissingOver(const ViewController& presenter) {
  const auto chain = presentedChain(presenter);
  return std::ranges::any_of(chain, [](const auto& presented) { return presented->presentation_->dismissing_; });
}

// Lists the screens from the lowest to the topmost, without the presenter itself; empty when it
// presents nothing. Callers rely on the order: the front is directly over the presenter, the back
// is on top.
ModalPresentation::Chain ModalPresentation::presentedChain(const ViewController& presenter) {
  Chain chain;
  for (auto presented = presenter.presented_; presented; presented = presented->presented_) {
    chain.push_back(presented);
  }
  return chain;
}

// Two passes, so that the whole chain is marked as leaving before a screen hears that it is
// disappearing. The second pass goes from the top down.
void ModalPresentation::beginDismissal(const Chain& chain, bool animated) {
  for (const auto& presented : chain) {
    presented->presentation_->dismissing_ = true;
    presented->transitionCoordinator_ = std::make_shared<TransitionCoordinator>();
    presented->presentation_->presentationController_->dismissalTransitionWillBegin();
  }
  for (auto presented = chain.rbegin(); presented != chain.rend(); ++presented) {
    (*presented)->beginAppearanceTransition(false, animated);
  }
}

// Takes the screens down from the top, so each has lost what lay over it before its own turn
// comes.
void ModalPresentation::finishDismissal(const std::shared_ptr<ViewController>& presenter,
                                        const Chain& chain) {
  for (auto presented = chain.rbegin(); presented != chain.rend(); ++presented) {
    auto& controller = **presented;
    controller.endAppearanceTransition();
    // Moved out of the screen, which from here on counts as not presented; the local copy keeps
    // the container and the presentation controller alive for the calls below.
    auto record = std::move(controller.presentation_);
    // Empty when the screen was taken down before, as when discardAll runs during an animated
    // dismissal whose end comes later.
    if (!record) continue;
    record->container_->removeFromSuperview();
    controller.presented_.reset();
    record->presentationController_->dismissalTransitionDidEnd(true);
  }
  // Compared first, because a late end of a dismissal must not cut the link to another screen
  // presented since.
  if (presenter && !chain.empty() && presenter->presented_ == chain.front()) presenter->presented_.reset();
}

// Moved out before finish is called, so the screen no longer holds the coordinator by then and a
// second call does nothing.
void ModalPresentation::endTransition(ViewController& controller) {
  if (auto coordinator = std::move(controller.transitionCoordinator_)) coordinator->finish(false);
}

// A presented screen stands in the window through its container, so covering or restoring it must
// move the container; one without a record stands there by its own view, null if not loaded.
std::shared_ptr<View> ModalPresentation::windowLevelView(const ViewController& controller) {
  return controller.presentation_ ? controller.presentation_->container_ : controller.viewIfLoaded();
}

// Notes the place before the removal, which would lose it. With the presenter's view at 0 and the
// new container at 1, coveredIndex_ is 0, and inserting there later puts the view beneath the
// container again.
void ModalPresentation::coverPresenter() {
  auto presenter = this->presenter();
  auto covered = presenter ? windowLevelView(*presenter) : nullptr;
  auto superview = covered ? covered->superview() : nullptr;
  if (!superview) return;
  const auto& siblings = superview->subviews();
  coveredIndex_ =
      static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), covered) - siblings.begin());
  coveredView_ = covered;
  coveredSuperview_ = superview;
  covered->removeFromSuperview();
}

// Does nothing if the presenter was never covered, if either view is gone, or if the covered view
// has a superview again, so it may be called before coverPresenter has run.
void ModalPresentation::uncoverPresenter() {
  auto covered = coveredView_.lock();
  auto superview = coveredSuperview_.lock();
  if (!covered || !superview || covered->superview()) return;
  superview->insertSubview(covered, coveredIndex_);
}

}  // namespace platform::ui
