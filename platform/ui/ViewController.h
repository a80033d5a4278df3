#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/PopoverAnchor.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Size.h"
#include "platform/ui/TraitCollection.h"

namespace platform::ui {

class ModalPresentation;
class TransitionCoordinator;
class NavigationController;
class NavigationItem;
class PresentationController;
class SplitViewController;
class Storyboard;
class StoryboardSegue;
class TabBarController;
class TabBarItem;
class View;
class ViewControllerTransitioningDelegate;

enum class ModalPresentationStyle {
  automatic,
  fullScreen,
  pageSheet,
  formSheet,
  overFullScreen,
  custom,
  overCurrentContext,
  // Points at its anchor on a pad; on a phone it covers the screen over the presenter, which stays.
  popover,
};
enum class ModalTransitionStyle { coverVertical, flipHorizontal, crossDissolve };
enum class AppearanceState { disappeared, appearing, appeared, disappearing };
enum class StatusBarStyle { automatic, lightContent, darkContent };
// The interface orientations a screen allows, as bits.
enum class InterfaceOrientationMask : unsigned {
  portrait = 1u << 0,
  portraitUpsideDown = 1u << 1,
  landscapeLeft = 1u << 2,
  landscapeRight = 1u << 3,
  all = portrait | portraitUpsideDown | landscapeLeft | landscapeRight,
};

// A screen: it loads its view lazily, goes through the appearance calls in order, holds child
// screens, and presents and dismisses other screens. A child knows its parent, and a presented
// screen its presenter, weakly.
class ViewController : public Responder {
 public:
  using Completion = std::function<void()>;

  ViewController();
  ~ViewController() override;
  ViewController(const ViewController&) = delete;
  ViewController& operator=(const ViewController&) = delete;

  // The view, loaded on first use: loadView, then viewDidLoad.
  std::shared_ptr<View> view();
  std::shared_ptr<View> viewIfLoaded() const { return view_; }
  bool isViewLoaded() const { return view_ != nullptr; }
  void loadViewIfNeeded() { view(); }
  void setView(std::shared_ptr<View> view);
  // The default makes an empty view the size of the screen.
  virtual void loadView();
  virtual void viewDidLoad() {}
  virtual void viewWillLayoutSubviews() {}
  virtual void viewDidLayoutSubviews() {}
  // The view is about to take `size` (a rotation, a split change); the default tells the children.
  // Completions given to the coordinator run once the new size is laid out.
  virtual void viewWillTransition(Size size, const std::shared_ptr<TransitionCoordinator>& coordinator);

  // Appearance. Calls that do not change the state are ignored, so a screen never hears
  // will-appear twice in a row; the calls reach the children that are showing.
  virtual void viewWillAppear(bool /*animated*/) {}
  virtual void viewDidAppear(bool /*animated*/) {}
  virtual void viewWillDisappear(bool /*animated*/) {}
  virtual void viewDidDisappear(bool /*animated*/) {}
  AppearanceState appearanceState() const { return appearanceState_; }
  // One hook for the process, through which every screen's did-appear and will-disappear pass
  // just before the screen's own, as a library that exchanges the platform's methods for its own
  // sees them. Empty removes it. Main thread only.
  enum class LifeCycleMoment { didAppear, willDisappear };
  using LifeCycleHook = std::function<void(ViewController& screen, LifeCycleMoment moment, bool animated)>;
  static void setLifeCycleHook(LifeCycleHook hook);
  void beginAppearanceTransition(bool isAppearing, bool animated);
  void endAppearanceTransition();
  // Whether the person sees this screen and can reach it: it shows, in a visible window whose root
  // is the screen's own or the one it was presented over, with nothing presented over it nor a
  // cover in its root's place (Window::cover), and the app is not in the background.
  bool isInFront() const;

  // The title is also the navigation item's and the tab bar item's.
  const std::optional<std::string>& title() const { return title_; }
  void setTitle(std::optional<std::string> title);
  NavigationItem& navigationItem() const { return *navigationItem_; }
  const std::shared_ptr<NavigationItem>& sharedNavigationItem() const { return navigationItem_; }
  // Made on first use, with the screen's title.
  std::shared_ptr<TabBarItem> tabBarItem();
  void setTabBarItem(std::shared_ptr<TabBarItem> item);

  // Children. Adding a child to a screen that is showing makes it appear; removing a showing
  // child makes it disappear.
  std::shared_ptr<ViewController> parent() const { return parent_.lock(); }
  const std::vector<std::shared_ptr<ViewController>>& children() const { return children_; }
  void addChild(const std::shared_ptr<ViewController>& child);
  void removeFromParent();
  virtual void willMove(const std::shared_ptr<ViewController>& /*parent*/) {}
  virtual void didMove(const std::shared_ptr<ViewController>& /*parent*/) {}
  std::shared_ptr<NavigationController> navigationController() const;
  std::shared_ptr<TabBarController> tabBarController() const;
  std::shared_ptr<SplitViewController> splitViewController() const;

  // Presentation happens from the top-most ancestor of this screen. A screen that is already
  // presenting refuses another one: the completion is not called and the console says why. While
  // the window's root keeps the window for itself, the presentation waits (Window::showWhenFree).
  void present(const std::shared_ptr<ViewController>& controller, bool animated, Completion completion = {});
  // Dismisses what this screen presented, or else this screen itself.
  void dismiss(bool animated, Completion completion = {});
  // Dismisses this screen's own presentation and nothing that stays over it: what was presented
  // over the screen since (a card that came while it worked) is presented again, without
  // animation, over the screen beneath, and `completion` runs once it is back. For a screen that
  // closes itself when work ends, and so need not be the top one. Nothing when it is not presented.
  void dismissItself(bool animated, Completion completion = {});
  std::shared_ptr<ViewController> presentedViewController() const;
  std::shared_ptr<ViewController> presentingViewController() const;
  // While this screen is presented.
  std::shared_ptr<PresentationController> presentationController() const;
  // While this screen is being presented or dismissed, or, for a navigation controller, while
  // an animated push or pop runs.
  const std::shared_ptr<TransitionCoordinator>& transitionCoordinator() const { return transitionCoordinator_; }
  ModalPresentationStyle modalPresentationStyle() const { return modalPresentationStyle_; }
  void setModalPresentationStyle(ModalPresentationStyle style) { modalPresentationStyle_ = style; }
  ModalTransitionStyle modalTransitionStyle() const { return modalTransitionStyle_; }
  void setModalTransitionStyle(ModalTransitionStyle style) { modalTransitionStyle_ = style; }
  std::shared_ptr<ViewControllerTransitioningDelegate> transitioningDelegate() const {
    return transitioningDelegate_.lock();
  }
  void setTransitioningDelegate(std::weak_ptr<ViewControllerTransitioningDelegate> delegate) {
    transitioningDelegate_ = std::move(delegate);
  }
  // The anchor used where the screen shows as a popover, and the size it asks a sheet for.
  PopoverAnchor& popoverPresentationController() { return popoverAnchor_; }
  const PopoverAnchor& popoverPresentationController() const { return popoverAnchor_; }
  Size preferredContentSize() const { return preferredContentSize_; }
  void setPreferredContentSize(Size size) { preferredContentSize_ = size; }
  // Recorded only: the headless screens lay nothing out under bars, and every presentation already
  // starts from the top-most ancestor.
  bool extendedLayoutIncludesOpaqueBars() const { return extendedLayoutIncludesOpaqueBars_; }
  void setExtendedLayoutIncludesOpaqueBars(bool includes) { extendedLayoutIncludesOpaqueBars_ = includes; }
  bool definesPresentationContext() const { return definesPresentationContext_; }
  void setDefinesPresentationContext(bool defines) { definesPresentationContext_ = defines; }
  // Pushes `controller` when this screen is inside a navigation controller, else presents it; a
  // navigation controller is always presented.
  void show(const std::shared_ptr<ViewController>& controller, bool animated = true);

  // The storyboard this screen's scene came from, and the scene's identifier.
  std::optional<Storyboard> storyboard() const;
  const std::string& storyboardIdentifier() const { return storyboardIdentifier_; }
  // Makes the destination of this scene's segue, lets prepare see it before its view loads, then
  // shows it (presents it when prepare gave it a custom or sheet presentation). False, with a console line, when the scene has no such segue.
  bool performSegue(const std::string& identifier, const std::any& sender = {});
  virtual void prepare(StoryboardSegue& /*segue*/, const std::any& /*sender*/) {}

  // The orientations the screen may take; any, unless a screen narrows them.
  virtual InterfaceOrientationMask supportedInterfaceOrientations() const {
    return InterfaceOrientationMask::all;
  }

  // Status bar.
  virtual StatusBarStyle preferredStatusBarStyle() const { return StatusBarStyle::automatic; }
  void setNeedsStatusBarAppearanceUpdate() { ++statusBarAppearanceUpdates_; }
  int statusBarAppearanceUpdates() const { return statusBarAppearanceUpdates_; }

  // Traits: the override when set, else the parent's, the presenter's or the application's.
  TraitCollection traitCollection() const;
  const std::optional<UserInterfaceStyle>& overrideUserInterfaceStyle() const { return overrideStyle_; }
  void setOverrideUserInterfaceStyle(std::optional<UserInterfaceStyle> style) { overrideStyle_ = style; }
  virtual void traitCollectionDidChange(const TraitCollection& /*previous*/) {}
  // The traits this screen would have over `base` application traits.
  TraitCollection traitsOver(const TraitCollection& base) const;

  // Told on the main thread each time isInFront changes: as the screen appears or disappears, as a
  // screen is presented over it or leaves, as a cover comes or goes, and as the app leaves the front
  // or comes back. A screen that takes live input (a camera, a microphone) takes it only in front.
  virtual void frontDidChange(bool /*inFront*/) {}

  // Named outlets, held weakly, for finding views by name.
  void registerOutlet(const std::string& name, const std::shared_ptr<View>& view);
  std::shared_ptr<View> outlet(const std::string& name) const;
  // The names of the outlets that hold `view`, in name order.
  std::vector<std::string> outletNames(const View& view) const;

  // The name a screen is shown by when a window is printed: the class name without namespaces,
  // unless the screen adds what it shows.
  virtual std::string displayName() const;
  // The class name without namespaces alone, whatever the screen shows.
  std::string className() const;

  // As a window's root, a screen may keep the window for itself (a lock): nothing else shows there
  // until it lets go (Window::showWhenFree). Only another screen that keeps it may replace it.
  virtual bool keepsWindow() const { return false; }
  // A screen the person must answer before the app goes elsewhere: while it shows in a window, as
  // the root or presented, a new root waits until it has gone (Window::setRootViewController);
  // screens may still be presented over it, and a screen that keeps the window takes the root at once.
  bool keepsPlace() const { return keepsPlace_; }
  void setKeepsPlace(bool keeps) { keepsPlace_ = keeps; }
  // The person entered something here and has not sent it: a way into the app waits for it
  // (Window::showWhenPlaceFree), and whoever closes the screen for them says that it is lost. By
  // default, text typed into a field of this screen while it shows; a form that knows better
  // answers for itself wherever it stands (another tab, under a pushed screen, an earlier step): a
  // picker's choice counts, a value already sent does not.
  virtual bool holdsUnsentInput() const;

 protected:
  // The children that appear and disappear with this screen; containers answer the one showing.
  virtual std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const { return children_; }
  // Containment without appearance calls, for containers that manage their children's appearance.
  void attachChild(const std::shared_ptr<ViewController>& child);
  void detachChild(const std::shared_ptr<ViewController>& child);
  // Puts the children in `order`; children missing from it keep their place after those in it.
  void reorderChildren(const std::vector<std::shared_ptr<ViewController>>& order);
  void setTransitionCoordinator(std::shared_ptr<TransitionCoordinator> coordinator) {
    transitionCoordinator_ = std::move(coordinator);
  }

 private:
  friend class ModalPresentation;
  friend class Storyboard;
  friend class Window;

  std::shared_ptr<ViewController> topAncestor() const;
  // Tells the screen of the front when it differs from what the screen was told last.
  void noticeFront();
  void setStoryboard(std::string name, std::string identifier);

  std::shared_ptr<View> view_;
  AppearanceState appearanceState_ = AppearanceState::disappeared;
  bool toldInFront_ = false;
  bool appearanceAnimated_ = false;
  std::optional<std::string> title_;
  std::shared_ptr<NavigationItem> navigationItem_;
  std::shared_ptr<TabBarItem> tabBarItem_;
  std::weak_ptr<ViewController> parent_;
  std::vector<std::shared_ptr<ViewController>> children_;
  // Set on the presenting screen while it presents.
  std::shared_ptr<ViewController> presented_;
  // Set on the presented screen while it is presented.
  std::shared_ptr<ModalPresentation> presentation_;
  std::shared_ptr<TransitionCoordinator> transitionCoordinator_;
  ModalPresentationStyle modalPresentationStyle_ = ModalPresentationStyle::automatic;
  bool extendedLayoutIncludesOpaqueBars_ = false;
  bool definesPresentationContext_ = false;
  bool keepsPlace_ = false;
  ModalTransitionStyle modalTransitionStyle_ = ModalTransitionStyle::coverVertical;
  std::weak_ptr<ViewControllerTransitioningDelegate> transitioningDelegate_;
  PopoverAnchor popoverAnchor_;
  Size preferredContentSize_;
  int statusBarAppearanceUpdates_ = 0;
  std::optional<UserInterfaceStyle> overrideStyle_;
  std::map<std::string, std::weak_ptr<View>> outlets_;
  std::string storyboardName_;
  std::string storyboardIdentifier_;
};

}  // namespace platform::ui
