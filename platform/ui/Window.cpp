/*
 * Decides which screens a window shows and when new ones may take their place. A new root or a
 * requested show either happens at once or is held: in waiting_ while the root keeps the window,
 * in rootAfterKeptPlace_ or afterKeptPlace_ while a screen keeps its place. showWaiting drains
 * these, among other times on main-queue turns queued after a root change or a view's leaving. A
 * cover swaps itself into root_ and parks the old root in covered_ until uncover or a new root.
 * The rest handles the first responder, layout passes, size changes and traits.
 */
#include "platform/ui/Window.h"

#include <algorithm>
#include <utility>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/internal/ModalPresentation.h"

namespace platform::ui {
namespace {

// `inherited` is what the traits of the view's nearest screen were before the change.
void notifyViews(View& view, const TraitCollection& previousApplicationTraits, TraitCollection inherited) {
  // A view with an owning screen starts from that screen's earlier traits. The value is a copy, so
  // siblings are not affected.
  if (auto owner = view.owningViewController()) {
    inherited = owner->traitsOver(previousApplicationTraits);
    if (inherited != owner->traitCollection()) owner->traitCollectionDidChange(inherited);
  }
  if (inherited != view.traitCollection()) view.traitCollectionDidChange(inherited);
  // A copy, so a view that adds or removes subviews when told does not disturb the loop.
  auto subviews = view.subviews();
  for (const auto& subview : subviews) notifyViews(*subview, previousApplicationTraits, inherited);
}

// Whether `screen`, or a screen inside it, keeps its place or holds what the person entered and has
// not sent: of the screens inside, `anywhere` asks those that do not show too (another tab, under a
// pushed screen), else only those that show.
bool holdsPlace(const ViewController& screen, bool anywhere) {
  if (screen.keepsPlace() || screen.holdsUnsentInput()) return true;
  const auto& children = screen.children();
  return std::any_of(children.begin(), children.end(), [anywhere](const auto& child) {
    const auto view = child->viewIfLoaded();
    // A child counts as showing when its view is loaded and in a window; viewIfLoaded avoids
    // loading a view just to ask.
    return (anywhere || (view && view->window())) && holdsPlace(*child, anywhere);
  });
}

// `screen`, its children and what it presents, each before what it holds.
void collectScreens(const std::shared_ptr<ViewController>& screen,
                    std::vector<std::shared_ptr<ViewController>>& screens) {
  if (!screen) return;
  screens.push_back(screen);
  for (const auto& child : screen->children()) collectScreens(child, screens);
  // Only a screen without a parent is asked what it presents; for a child the walk covers just its
  // own children.
  if (!screen->parent()) collectScreens(screen->presentedViewController(), screens);
}

}  // namespace

Window::Window() : Window(Application::shared().screenBounds()) {}

Window::Window(Rect frame) : View(frame) {}

Window::~Window() = default;

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
  if (controller == root_) return;
  const bool keepsWindow = controller && controller->keepsWindow();
  // The held show comes back through this method, so the check for a kept place is made then,
  // against the screens of that moment.
  if (keptByRoot() && !keepsWindow) {
    return showWhenFree([controller](Window& window) { window.setRootViewController(controller); });
  }
  if (controller && !keepsWindow && placeKept(Reach::shown)) {
    // One that keeps its place, when it waits, is not given up for one that does not.
    if (!rootAfterKeptPlace_ || !rootAfterKeptPlace_->keepsPlace() || controller->keepsPlace()) {
      rootAfterKeptPlace_ = std::move(controller);
    }
    return;
  }
  // What a cover hid goes first; once the cover is replaced, nothing could bring it back.
  discardCovered();
  // root_ is already empty while the old root is torn down, so code called back from here sees no
  // root.
  if (auto old = std::exchange(root_, nullptr)) {
    ModalPresentation::discardAll(old);
    old->beginAppearanceTransition(false, false);
    if (auto oldView = old->viewIfLoaded()) oldView->removeFromSuperview();
    old->endAppearanceTransition();
  }
  root_ = std::move(controller);
  if (!root_) return;
  auto rootView = root_->view();
  rootView->setFrame(bounds());
  // Index 0 keeps the window's other subviews above the root view.
  insertSubview(rootView, 0);
  // A window that is not visible sends no appearance calls; makeKeyAndVisible sends them later.
  if (isVisible()) {
    root_->beginAppearanceTransition(true, false);
    root_->endAppearanceTransition();
  }
  noticeFront();
  NotificationCenter::defaultCenter().post(kDidChangeRootNotification, this);
  // The screen a root waited for may have gone with the old root: that root comes now, or waits on.
  if (rootAfterKeptPlace_) setRootViewController(std::exchange(rootAfterKeptPlace_, nullptr));
  // What waited goes over the new root once whoever made it has finished setting it up.
  if (!waiting_.empty() || !afterKeptPlace_.empty()) {
    DispatchQueue::main()->async([weak = std::weak_ptr<Window>(sharedAs<Window>())] {
      if (const auto window = weak.lock()) window->showWaiting();
    });
  }
}

void Window::cover(std::shared_ptr<ViewController> cover) {
  if (!cover || !root_ || covered_ || !cover->keepsWindow()) return setRootViewController(std::move(cover));
  // Ends any typing first, so the keyboard does not stay up over the cover.
  makeFirstResponder(nullptr);
  for (const auto& view : subviews()) {
    // Views hidden already are left out of coveredViews_, or uncover would reveal them.
    if (view->isHidden()) continue;
    view->setHidden(true);
    coveredViews_.push_back(view);
  }
  covered_ = std::exchange(root_, std::move(cover));
  auto coverView = root_->view();
  coverView->setFrame(bounds());
  addSubview(coverView);
  if (isVisible()) {
    root_->beginAppearanceTransition(true, false);
    root_->endAppearanceTransition();
  }
  // What the cover hides leaves the front, as if it had gone.
  noticeFront();
  NotificationCenter::defaultCenter().post(kDidChangeRootNotification, this);
}

void Window::uncover() {
  if (!covered_) return;
  // The inner exchange empties covered_ and yields the covered root; the outer one makes that the
  // root and yields the cover.
  const auto cover = std::exchange(root_, std::exchange(covered_, nullptr));
  ModalPresentation::discardAll(cover);
  cover->beginAppearanceTransition(false, false);
  if (const auto coverView = cover->viewIfLoaded()) coverView->removeFromSuperview();
  cover->endAppearanceTransition();
  for (const auto& view : std::exchange(coveredViews_, {})) view->setHidden(false);
  noticeFront();
  NotificationCenter::defaultCenter().post(kDidChangeRootNotification, this);
}

// Used when a new root replaces a cover: the recorded views are removed for good instead of being
// shown again.
void Window::discardCovered() {
  const auto covered = std::exchange(covered_, nullptr);
  if (!covered) return;
  ModalPresentation::discardAll(covered);
  if (const auto view = covered->viewIfLoaded()) view->removeFromSuperview();
  for (const auto& view : std::exchange(coveredViews_, {})) view->removeFromSuperview();
}

void Window::noticeFront() {
  // The list is gathered before anyone is told, because a screen told may change the tree being
  // walked; the shared pointers keep each screen alive until its turn.
  std::vector<std::shared_ptr<ViewController>> screens;
  collectScreens(root_, screens);
  collectScreens(covered_, screens);
  // A screen told may present or dismiss, and so tell the others again: each is told only of a change.
  for (const auto& screen : screens) screen->noticeFront();
}

bool Window::keptByRoot() const { return root_ && root_->keepsWindow(); }

bool Window::placeKept(Reach reach) const {
  // Follows the root and the chain of screens presented over it; a covered root is not asked.
  for (auto screen = root_; screen; screen = screen->presentedViewController()) {
    if (holdsPlace(*screen, reach == Reach::anywhere)) return true;
  }
  return false;
}

void Window::showWhenPlaceFree(Show show) {
  // Both stores for kept places must be empty too, or a later request would overtake an earlier
  // one.
  if (!rootAfterKeptPlace_ && afterKeptPlace_.empty() && !keptByRoot() && !placeKept(Reach::anywhere)) {
    return show(*this);
  }
  afterKeptPlace_.push_back(std::move(show));
}

void Window::viewLeft() {
  // The test for waiting work comes first, so the flag is set only when a turn is really queued.
  // Several views leaving together share that one turn.
  if ((!rootAfterKeptPlace_ && afterKeptPlace_.empty()) || std::exchange(lookAgainQueued_, true)) return;
  DispatchQueue::main()->async([weak = std::weak_ptr<Window>(sharedAs<Window>())] {
    const auto window = weak.lock();
    if (!window) return;
    // Cleared before showing, so a view that leaves because of it can queue another look.
    window->lookAgainQueued_ = false;
    window->showWaiting();
  });
}

void Window::showWhenFree(Show show) {
  if (!keptByRoot()) return show(*this);
  waiting_.push_back(std::move(show));
}

void Window::showFirstWhenFree(Show show) {
  if (!keptByRoot()) return show(*this);
  // Later calls go in front of earlier ones: A then B, both held, run as B, A.
  waiting_.push_front(std::move(show));
}

void Window::showWaiting() {
  // A waiting show that replaces the root comes back here; the loop below goes on with the rest.
  if (showingWaiting_) return;
  showingWaiting_ = true;
  if (rootAfterKeptPlace_ && !placeKept(Reach::shown)) {
    // setRootViewController makes its own checks again, so if the root keeps the window, this one
    // moves on to waiting_.
    setRootViewController(std::exchange(rootAfterKeptPlace_, nullptr));
  }
  // The conditions are asked again before each show, since the one before may have brought a
  // screen that keeps its place.
  while (!afterKeptPlace_.empty() && !rootAfterKeptPlace_ && !keptByRoot() && !placeKept(Reach::anywhere)) {
    auto next = std::move(afterKeptPlace_.front());
    afterKeptPlace_.pop_front();
    next(*this);
  }
  while (!waiting_.empty() && !keptByRoot() && !busyForWaiting()) {
    // Taken off the queue before it runs, so a show may itself add to the queue.
    auto next = std::move(waiting_.front());
    waiting_.pop_front();
    // Comparing the top screen before and after tells whether the show presented something. A top
    // without a presenter, such as a new root, is not recorded, and the loop goes on.
    const auto before = topScreen();
    next(*this);
    if (const auto after = topScreen(); after && after != before && after->presentingViewController()) {
      shownFromWaiting_ = after;
    }
  }
  showingWaiting_ = false;
}

bool Window::busyForWaiting() const {
  // The pointer is weak, so the wait ends when that screen is destroyed as well as when it has no
  // presenter any more.
  if (const auto shown = shownFromWaiting_.lock(); shown && shown->presentingViewController()) return true;
  return root_ && ModalPresentation::isDismissingOver(*root_);
}

std::shared_ptr<ViewController> Window::topScreen() const {
  auto top = root_;
  while (top && top->presentedViewController()) top = top->presentedViewController();
  return top;
}

void Window::transition(Size size) {
  auto coordinator = std::make_shared<TransitionCoordinator>();
  if (root_) root_->viewWillTransition(size, coordinator);
  setFrame({frame().origin, size});
  if (root_) {
    if (auto rootView = root_->viewIfLoaded()) rootView->setFrame(bounds());
  }
  layoutIfNeeded();
  // The capture keeps the coordinator alive until the queued turn.
  DispatchQueue::main()->async([coordinator] { coordinator->finish(false); });
}

void Window::makeKeyAndVisible() {
  setHidden(false);
  // Set before the appearance calls, so isVisible() already holds while the root receives them.
  visible_ = true;
  Application::shared().windowBecameKey(std::static_pointer_cast<Window>(sharedAs<View>()));
  if (root_) {
    root_->beginAppearanceTransition(true, false);
    root_->endAppearanceTransition();
  }
  noticeFront();
}

void Window::makeVisible() {
  setHidden(false);
  visible_ = true;
  Application::shared().windowShown(std::static_pointer_cast<Window>(sharedAs<View>()));
}

bool Window::isKeyWindow() const { return Application::shared().keyWindow().get() == this; }

void Window::scheduleLayoutPass() {
  if (layoutPassScheduled_) return;
  auto self = std::static_pointer_cast<Window>(sharedAs<View>());
  // Returns before the flag is set, so a later request is not blocked by one that queued nothing.
  if (!self) return;
  layoutPassScheduled_ = true;
  DispatchQueue::main()->async([weak = std::weak_ptr<Window>(self)] {
    auto window = weak.lock();
    if (!window) return;
    // Cleared before the layout, so a request made during the pass queues another one.
    window->layoutPassScheduled_ = false;
    window->layoutIfNeeded();
  });
}

void Window::applicationTraitsDidChange(const TraitCollection& previous) {
  notifyViews(*this, previous, previous);
}

void Window::makeFirstResponder(const std::shared_ptr<View>& responder) {
  auto previous = firstResponder_.lock();
  if (previous == responder) return;
  // Stored before either view is told, so both find the new responder in place; the old one hears
  // first.
  firstResponder_ = responder;
  if (previous) previous->firstResponderStatusChanged(false);
  if (responder) responder->firstResponderStatusChanged(true);
  // Only text input brings the keyboard; a label that takes first responder for its edit menu
  // does not.
  const auto takesText = [](const std::shared_ptr<View>& view) {
    return std::dynamic_pointer_cast<TextField>(view) != nullptr || std::dynamic_pointer_cast<TextView>(view) != nullptr;
  };
  const bool wasTyping = takesText(previous);
  const bool typing = takesText(responder);
  // Only a change between typing and not typing posts: label to field shows the keyboard, field to
  // field posts nothing, field to nothing hides it.
  if (!wasTyping && typing) Keyboard::postWillShow(this, bounds());
  if (wasTyping && !typing) Keyboard::postWillHide(this, bounds());
}

namespace {

Window::MotionHook& motionHook() {
  // A function-local static is built on first use, so the hook can be set even while other files'
  // statics are being initialised.
  static Window::MotionHook hook;
  return hook;
}

}  // namespace

void Window::motionEnded(const Event& event) {
  if (const auto& hook = motionHook()) hook(*this, event);
}

void Window::setMotionHook(MotionHook hook) { motionHook() = std::move(hook); }

}  // namespace platform::ui
