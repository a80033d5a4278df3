/*
 * Runs the life of a screen: it builds the view on first use, moves through the appearance states
 * and passes each step to its children after itself. Parent links and the children_ list change
 * together in attachChild and detachChild, and addChild and removeFromParent wrap these with the
 * appearance calls a visible screen needs. Presentation belongs to the top-most ancestor, so modal
 * calls from any depth are sent there. Traits run the other way, from the application down through
 * presenters and parents. Segues, outlets and the check for typed text build on these trees.
 */
#include "platform/ui/ViewController.h"

#include <algorithm>
#include <typeinfo>

#include "platform/foundation/Console.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/StoryboardRegistry.h"
#include "platform/ui/SplitViewController.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/ui/internal/ModalPresentation.h"
#include "platform/ui/internal/TypeName.h"

namespace platform::ui {
namespace {

// One hook serves all screens. It is empty until set, so each use tests it before calling.
ViewController::LifeCycleHook& lifeCycleHook() {
  static ViewController::LifeCycleHook hook;
  return hook;
}

// Starts with the controller it is given. Callers pass their parent, so a container looking for
// its own kind finds an outer one and not itself.
template <class T>
std::shared_ptr<T> nearestAncestorOfType(std::shared_ptr<ViewController> controller) {
  for (; controller; controller = controller->parent()) {
    if (auto found = std::dynamic_pointer_cast<T>(controller)) return found;
  }
  return nullptr;
}

// Text typed into a field in `view` or beneath it, up to the views of other screens, which answer
// for themselves.
bool holdsTypedText(const View& view, const ViewController& owner) {
  // Leaving here skips the whole subtree, so text under a hidden view does not count.
  if (view.isHidden()) return false;
  // A view with no controller belongs to the screen around it and is searched; the owner's own
  // root view passes as well.
  if (const auto other = view.owningViewController(); other && other.get() != &owner) return false;
  if (const auto* field = dynamic_cast<const TextField*>(&view); field && field->holdsTypedText()) return true;
  if (const auto* text = dynamic_cast<const TextView*>(&view); text && text->holdsTypedText()) return true;
  const auto& subviews = view.subviews();
  return std::any_of(subviews.begin(), subviews.end(),
                     [&owner](const auto& subview) { return holdsTypedText(*subview, owner); });
}

// Inside a window, and not inside a hidden view.
bool isShowing(const View& view) {
  // Begins above the view, whose own hidden flag is left to holdsTypedText. A window is tested for
  // being hidden before it is accepted, and a tree without a window ends in false.
  for (auto shown = view.superview(); shown; shown = shown->superview()) {
    if (shown->isHidden()) return false;
    if (std::dynamic_pointer_cast<Window>(shown)) return true;
  }
  return false;
}

}  // namespace

// Made up front, as setTitle writes to it without a test.
ViewController::ViewController() : navigationItem_(std::make_shared<NavigationItem>()) {}

ViewController::~ViewController() = default;

std::shared_ptr<View> ViewController::view() {
  // An override of loadView must not call view() before it has set one: view_ is still empty then,
  // and the call would start loadView again.
  if (view_) return view_;
  loadView();
  // An override of loadView may return without setting a view; a plain one fills in, so
  // viewDidLoad finds a view.
  if (!view_) setView(std::make_shared<View>(Application::shared().screenBounds()));
  viewDidLoad();
  return view_;
}

void ViewController::setView(std::shared_ptr<View> view) {
  // The old view is released only if it still names this controller; it may have been given to
  // another one since.
  if (view_ && view_->owningViewController().get() == this) view_->setOwningViewController(nullptr);
  view_ = std::move(view);
  if (view_) view_->setOwningViewController(sharedAs<ViewController>());
}

void ViewController::viewWillTransition(Size size, const std::shared_ptr<TransitionCoordinator>& coordinator) {
  const auto children = children_;  // a child may leave while it adapts
  for (const auto& child : children) child->viewWillTransition(size, coordinator);
}

void ViewController::loadView() { setView(std::make_shared<View>(Application::shared().screenBounds())); }

// The first half of a transition, finished by endAppearanceTransition. A repeat in the same
// direction returns at once and does not reach the children, but a screen that is still appearing
// may turn to disappearing without having appeared.
void ViewController::beginAppearanceTransition(bool isAppearing, bool animated) {
  if (isAppearing) {
    if (appearanceState_ == AppearanceState::appeared || appearanceState_ == AppearanceState::appearing) {
      return;
    }
    loadViewIfNeeded();
    appearanceState_ = AppearanceState::appearing;
    // Remembered because endAppearanceTransition takes no argument and must pass the same value
    // on.
    appearanceAnimated_ = animated;
    viewWillAppear(animated);
    noticeFront();
  } else {
    if (appearanceState_ == AppearanceState::disappeared ||
        appearanceState_ == AppearanceState::disappearing) {
      return;
    }
    appearanceState_ = AppearanceState::disappearing;
    appearanceAnimated_ = animated;
    // The state has already changed, so the screen learns that it is no longer in front before the
    // hook and viewWillDisappear run; on the way in, viewWillAppear comes first.
    noticeFront();
    if (const auto& hook = lifeCycleHook()) hook(*this, LifeCycleMoment::willDisappear, animated);
    viewWillDisappear(animated);
  }
  for (const auto& child : childrenForAppearance()) child->beginAppearanceTransition(isAppearing, animated);
}

void ViewController::setLifeCycleHook(LifeCycleHook hook) { lifeCycleHook() = std::move(hook); }

bool ViewController::isInFront() const {
  if (appearanceState_ != AppearanceState::appearing && appearanceState_ != AppearanceState::appeared) {
    return false;
  }
  // Only the background state rules a screen out; other application states leave it in front.
  if (Application::shared().applicationState() == ApplicationState::background) return false;
  const auto top = topAncestor();
  // A presented screen covers the whole tree below it, so one on the top ancestor puts every child
  // behind as well.
  if (!top || top->presented_) return false;
  const auto topView = top->viewIfLoaded();
  const auto window = topView ? topView->window() : nullptr;
  if (!window || !window->isVisible()) return false;
  // A modal screen is not the window's root, so the walk goes down through the presenters. If root
  // R presents A and A presents B, B leads to A and then R, which matches; A has already failed
  // for having something presented.
  auto beneath = top;
  while (const auto presenter = beneath->presentingViewController()) beneath = presenter;
  return window->rootViewController() == beneath;
}

void ViewController::noticeFront() {
  const bool inFront = isInFront();
  // Reports changes only. The new value is stored before frontDidChange, so a nested call from
  // there does not report it twice.
  if (inFront == toldInFront_) return;
  toldInFront_ = inFront;
  frontDidChange(inFront);
}

void ViewController::endAppearanceTransition() {
  if (appearanceState_ == AppearanceState::appearing) {
    appearanceState_ = AppearanceState::appeared;
    if (const auto& hook = lifeCycleHook()) hook(*this, LifeCycleMoment::didAppear, appearanceAnimated_);
    viewDidAppear(appearanceAnimated_);
  } else if (appearanceState_ == AppearanceState::disappearing) {
    appearanceState_ = AppearanceState::disappeared;
    viewDidDisappear(appearanceAnimated_);
  } else {
    // No transition was begun here, so there is nothing to finish and the children are left alone.
    return;
  }
  for (const auto& child : childrenForAppearance()) child->endAppearanceTransition();
}

void ViewController::setTitle(std::optional<std::string> title) {
  title_ = std::move(title);
  navigationItem_->setTitle(title_);
  // An item not yet made is not created for this; tabBarItem() takes title_ when it makes one.
  if (tabBarItem_) tabBarItem_->setTitle(title_);
}

std::shared_ptr<TabBarItem> ViewController::tabBarItem() {
  if (!tabBarItem_) tabBarItem_ = std::make_shared<TabBarItem>(title_, nullptr);
  return tabBarItem_;
}

void ViewController::setTabBarItem(std::shared_ptr<TabBarItem> item) {
  tabBarItem_ = std::move(item);
  // Only a tab bar that is the direct parent is refreshed, not one further up, such as around a
  // navigation stack.
  if (auto tabs = std::dynamic_pointer_cast<TabBarController>(parent())) tabs->updateTabBar();
}

void ViewController::addChild(const std::shared_ptr<ViewController>& child) {
  attachChild(child);
  // attachChild refuses silently, for example when the child is an ancestor of this screen; the
  // parent link shows whether the child really is here.
  if (!child || child->parent().get() != this) return;
  if (appearanceState_ == AppearanceState::appeared) {
    // This screen has finished appearing and has no transition under way to bring the child along,
    // so both halves run here, without animation.
    child->beginAppearanceTransition(true, false);
    child->endAppearanceTransition();
  }
}

void ViewController::removeFromParent() {
  auto parent = this->parent();
  if (!parent) return;
  // The screen disappears while still attached, so its callbacks can reach the parent and the
  // containers above it.
  if (appearanceState_ == AppearanceState::appeared) {
    beginAppearanceTransition(false, false);
    endAppearanceTransition();
  }
  parent->detachChild(sharedAs<ViewController>());
}

void ViewController::attachChild(const std::shared_ptr<ViewController>& child) {
  auto self = sharedAs<ViewController>();
  if (!child || !self || child->parent().get() == this) return;
  for (auto ancestor = self; ancestor; ancestor = ancestor->parent()) {
    if (ancestor == child) return;  // a screen inside itself would never be released
  }
  // The old parent lets go first, so the child is never in two lists, and willMove runs with no
  // parent set.
  if (child->parent()) child->parent()->detachChild(child);
  child->willMove(self);
  children_.push_back(child);
  child->parent_ = self;
}

void ViewController::detachChild(const std::shared_ptr<ViewController>& child) {
  if (!child || child->parent().get() != this) return;
  // children_ may hold the last owner, and didMove still has to be called after the erase.
  auto keep = child;
  children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
  keep->parent_.reset();
  keep->didMove(nullptr);
  // What the child held may have kept the window's place, shown or not (another tab, under a push).
  const auto top = topAncestor();
  // Reads the view only if it is loaded; looking for the window should not build one.
  const auto shown = top ? top->viewIfLoaded() : nullptr;
  if (const auto window = shown ? shown->window() : nullptr) window->viewLeft();
}

// Ranks each child by its place in `order`; those not named there rank last and keep their order.
// Children A, B, C, D with order C, A get ranks 1, 2, 0, 2 and end up as C, A, B, D.
void ViewController::reorderChildren(const std::vector<std::shared_ptr<ViewController>>& order) {
  std::stable_sort(children_.begin(), children_.end(), [&](const auto& a, const auto& b) {
    auto rank = [&](const auto& child) {
      return std::find(order.begin(), order.end(), child) - order.begin();
    };
    return rank(a) < rank(b);
  });
}

std::shared_ptr<NavigationController> ViewController::navigationController() const {
  return nearestAncestorOfType<NavigationController>(parent());
}

std::shared_ptr<TabBarController> ViewController::tabBarController() const {
  return nearestAncestorOfType<TabBarController>(parent());
}

std::shared_ptr<SplitViewController> ViewController::splitViewController() const {
  return nearestAncestorOfType<SplitViewController>(parent());
}

std::shared_ptr<ViewController> ViewController::topAncestor() const {
  // Null while this controller has no shared owner, which is why callers test the result.
  auto top = std::const_pointer_cast<ViewController>(sharedAs<const ViewController>());
  while (top && top->parent()) top = top->parent();
  return top;
}

// Handed to the top ancestor, since that is where presented_ is kept; presentedViewController
// looks there too, so a child and its container give the same answer.
void ViewController::present(const std::shared_ptr<ViewController>& controller, bool animated,
                             Completion completion) {
  ModalPresentation::present(topAncestor(), controller, animated, std::move(completion));
}

void ViewController::dismiss(bool animated, Completion completion) {
  ModalPresentation::dismiss(topAncestor(), animated, std::move(completion));
}

void ViewController::dismissItself(bool animated, Completion completion) {
  ModalPresentation::dismissAlone(topAncestor(), animated, std::move(completion));
}

std::shared_ptr<ViewController> ViewController::presentedViewController() const {
  auto top = topAncestor();
  return top ? top->presented_ : nullptr;
}

std::shared_ptr<ViewController> ViewController::presentingViewController() const {
  auto top = topAncestor();
  return top && top->presentation_ ? top->presentation_->presenter() : nullptr;
}

std::shared_ptr<PresentationController> ViewController::presentationController() const {
  return presentation_ ? presentation_->presentationController() : nullptr;
}

void ViewController::show(const std::shared_ptr<ViewController>& controller, bool animated) {
  // A navigation controller asked to show something pushes onto itself; any other screen uses the
  // nearest stack above it, and without one the screen is presented.
  auto navigation = std::dynamic_pointer_cast<NavigationController>(
      std::const_pointer_cast<ViewController>(sharedAs<const ViewController>()));
  if (!navigation) navigation = navigationController();
  // A navigation stack cannot be pushed onto another: it is presented.
  if (navigation && !std::dynamic_pointer_cast<NavigationController>(controller)) {
    navigation->pushViewController(controller, animated);
  } else {
    present(controller, animated);
  }
}

std::optional<Storyboard> ViewController::storyboard() const {
  // A screen not made from a storyboard has no name set, and so performSegue finds no destination
  // for it.
  if (storyboardName_.empty()) return std::nullopt;
  return Storyboard::named(storyboardName_);
}

void ViewController::setStoryboard(std::string name, std::string identifier) {
  storyboardName_ = std::move(name);
  storyboardIdentifier_ = std::move(identifier);
}

bool ViewController::performSegue(const std::string& identifier, const std::any& sender) {
  auto board = storyboard();
  auto destinationScene =
      board ? StoryboardRegistry::shared().segueDestination(board->name(), storyboardIdentifier_, identifier)
            : std::nullopt;
  // An unknown segue is logged and answered with false before any screen is created.
  if (!destinationScene) {
    Console::log(displayName() + " has no segue " + identifier);
    return false;
  }
  auto destination = board->instantiateViewController(*destinationScene);
  auto self = std::const_pointer_cast<ViewController>(sharedAs<const ViewController>());
  if (!destination || !self) return false;
  StoryboardSegue segue(identifier, self, destination);
  prepare(segue, sender);
  // A screen given a custom or sheet presentation is the modal kind of segue, even inside a
  // navigation stack; so is a navigation stack, which no stack can take as a screen.
  const auto style = destination->modalPresentationStyle();
  if (style == ModalPresentationStyle::custom || style == ModalPresentationStyle::pageSheet ||
      style == ModalPresentationStyle::formSheet || std::dynamic_pointer_cast<NavigationController>(destination)) {
    present(destination, true);
  } else {
    show(destination, true);
  }
  return true;
}

TraitCollection ViewController::traitCollection() const {
  return traitsOver(Application::shared().traitCollection());
}

// Goes up to the outermost screen first and applies overrides on the way back, so the nearest one
// wins: a root set to dark makes a presented screen dark, unless that screen sets light itself.
// The presenter is asked only when there is no parent, as a child inherits through its container.
TraitCollection ViewController::traitsOver(const TraitCollection& base) const {
  TraitCollection traits = base;
  if (auto parent = this->parent()) {
    traits = parent->traitsOver(base);
  } else if (auto presenter = presentingViewController()) {
    traits = presenter->traitsOver(base);
  }
  if (overrideStyle_) traits.userInterfaceStyle = *overrideStyle_;
  return traits;
}

void ViewController::registerOutlet(const std::string& name, const std::shared_ptr<View>& view) {
  // A name used again points to the new view.
  outlets_[name] = view;
}

std::shared_ptr<View> ViewController::outlet(const std::string& name) const {
  auto found = outlets_.find(name);
  // Outlets do not own their views, so a known name also gives null once its view is gone.
  return found == outlets_.end() ? nullptr : found->second.lock();
}

std::vector<std::string> ViewController::outletNames(const View& view) const {
  std::vector<std::string> names;
  for (const auto& [name, outlet] : outlets_) {
    // One view may have several names, and all are returned; an outlet whose view is gone locks to
    // null and cannot match.
    if (outlet.lock().get() == &view) names.push_back(name);
  }
  return names;
}

bool ViewController::holdsUnsentInput() const {
  const auto shown = viewIfLoaded();
  // The order matters: the view must exist before it is examined, and the search through its
  // subviews is made only for a screen that is showing.
  return shown && isShowing(*shown) && holdsTypedText(*shown, *this);
}

std::string ViewController::displayName() const { return className(); }

std::string ViewController::className() const { return typeNameWithoutNamespaces(typeid(*this)); }

}  // namespace platform::ui
