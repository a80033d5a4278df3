#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/Event.h"
#include "platform/ui/View.h"

namespace platform::ui {

class ViewController;

// The top of a view tree: shows a root screen filling it, with presented screens over it, and
// tracks the first responder (the keyboard shows while there is one).
class Window : public View {
 public:
  // The size of the device's screen.
  Window();
  explicit Window(Rect frame);
  ~Window() override;

  std::shared_ptr<ViewController> rootViewController() const { return root_; }
  // Discards the old root's hierarchy with everything presented over it, and shows the new root.
  // While the root keeps the window, a new root that does not keep it waits (showWhenFree). While
  // a screen that shows here keeps its place (ViewController::keepsPlace), or holds what the person
  // entered and has not sent (ViewController::holdsUnsentInput), a new root that does not keep the
  // window waits until that has gone; of several asked meanwhile, the last one comes, the last that
  // keeps its place before any that does not. A way into the app waits longer: see showWhenPlaceFree.
  void setRootViewController(std::shared_ptr<ViewController> controller);

  // Puts `cover`, a screen that keeps the window (a lock), in the root's place over what shows,
  // which stays beneath as it was, out of sight and out of reach, until uncover. Without a root, or
  // with a cover already up, `cover` simply becomes the root.
  void cover(std::shared_ptr<ViewController> cover);
  // What the cover covered is the root again, as it was; the cover goes. Nothing without a cover.
  void uncover();

  // The root keeps the window for itself (ViewController::keepsWindow).
  bool keptByRoot() const;
  // Runs `show`, something that would show in this window, now; or, while the root keeps the
  // window, once it lets go and calls showWaiting. Presentations and new roots wait this way too.
  using Show = std::function<void(Window& window)>;
  void showWhenFree(Show show);
  // The same, before everything that waits already: what the person must hear before anything else.
  void showFirstWhenFree(Show show);
  // Runs `show`, a way into the app that opens something in place of what shows or over it, now;
  // or, while a screen here keeps its place or holds what the person entered and has not sent,
  // wherever it stands (another tab, under a pushed screen), or the root keeps the window, once
  // that has gone: after a root that waited for its place, each in the order asked.
  void showWhenPlaceFree(Show show);
  // Shows what waited, in the order it was asked, while the root keeps nothing: one at a time, each
  // once the screen the one before presented has gone and no screen is still leaving, so that
  // none goes over a screen on its way out or hides another. Called again as screens leave; the
  // root that waited for a kept place comes first once no screen keeps it.
  void showWaiting();
  // Posted on the default notification centre, with the window as its object, once a dismissal of
  // a screen presented in it has ended and what waited for that has shown.
  static constexpr const char* kDidDismissNotification = "PlatformDidDismissInWindow";
  // Posted the same way once a new root, a cover or what a cover covered shows in the window.
  static constexpr const char* kDidChangeRootNotification = "PlatformDidChangeRootInWindow";
  // Where a window stands among those shown: the higher over the lower.
  static constexpr double kNormalLevel = 0;
  static constexpr double kAlertLevel = 2000;

  // Tells every screen shown here, covered ones too, whether it is in front now
  // (ViewController::frontDidChange), once something over them or the app's state changed.
  void noticeFront();

  // Makes this the application's key window and shows its root screen.
  void makeKeyAndVisible();
  // Shows this window at its level without making it key: over the key window when higher.
  void makeVisible();
  double windowLevel() const { return level_; }
  void setWindowLevel(double level) { level_ = level; }
  bool isKeyWindow() const;
  bool isVisible() const { return visible_ && !isHidden(); }
  // Where bars and the home indicator cover the window; the device decides, tests set it.
  EdgeInsets safeAreaInsets() const { return safeAreaInsets_; }
  void setSafeAreaInsets(EdgeInsets insets) { safeAreaInsets_ = insets; }

  std::shared_ptr<View> firstResponder() const { return firstResponder_.lock(); }

  // The end of a motion the device felt (a shake), delivered to the key window. Every window
  // passes it to the process's motion hook after its own handling, as a library that extends the
  // platform's windows sees it. Empty removes the hook. Main thread only.
  virtual void motionEnded(const Event& event);
  using MotionHook = std::function<void(Window& window, const Event& event)>;
  static void setMotionHook(MotionHook hook);

  // One layout pass of the whole window on the next main-queue turn, however often asked.
  void scheduleLayoutPass();

  // The window takes `size` as a turned device does: the root screen hears of the transition
  // first, then the window and the root view take the size and lay out, and the transition's
  // completions follow on the next main-queue turn.
  void transition(Size size);

  // Tells the views and screens whose traits changed when the application's traits were `previous`.
  void applicationTraitsDidChange(const TraitCollection& previous);

 private:
  friend class View;
  friend class ViewController;

  void makeFirstResponder(const std::shared_ptr<View>& responder);

  // Out of sight and touch while covered.
  void discardCovered();
  // A view has left this window, or a screen its screens: what waited for a kept place looks again
  // once the leaving is over.
  void viewLeft();

  std::shared_ptr<ViewController> root_;
  std::shared_ptr<ViewController> covered_;
  std::vector<std::shared_ptr<View>> coveredViews_;
  // Whether what waits must wait on: for the screen the last of it presented, or for one leaving.
  bool busyForWaiting() const;
  // Whether the root, a screen presented over it or one inside either keeps its place, or holds
  // what the person entered and has not sent: of those inside, the ones that show, or all.
  enum class Reach { shown, anywhere };
  bool placeKept(Reach reach) const;
  std::shared_ptr<ViewController> topScreen() const;

  std::deque<Show> waiting_;
  std::shared_ptr<ViewController> rootAfterKeptPlace_;
  std::deque<Show> afterKeptPlace_;
  bool lookAgainQueued_ = false;
  std::weak_ptr<ViewController> shownFromWaiting_;
  bool showingWaiting_ = false;
  std::weak_ptr<View> firstResponder_;
  bool visible_ = false;
  double level_ = kNormalLevel;
  EdgeInsets safeAreaInsets_;
  bool layoutPassScheduled_ = false;
};

}  // namespace platform::ui
