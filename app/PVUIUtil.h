#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Guarded.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Storyboard.h"

namespace platform::ui {
class Image;
class ImageView;
class View;
class ViewController;
}  // namespace platform::ui

namespace keyvant {

class ChangesUnderWay;
class PVTabBarController;

// Swaps the window's root screen between the app's top-level shells, and shows the blocking loading
// overlays, each owned by the work that put it up. A swap replaces the whole screen hierarchy: there
// is no way back.
//
// The swaps marked "queued", and the overlay's removal, may be called from any thread and act on
// the main queue; the other swaps and showing the overlay belong to the main thread.
class PVUIUtil : public std::enable_shared_from_this<PVUIUtil> {
 public:
  using ImageCompletion = std::function<void(std::shared_ptr<const platform::ui::Image> image)>;

  // When a swap of the root happens.
  enum class RootSwap {
    // On the main queue, for callers on any thread.
    queued,
    // At once, on the main thread: what waits in the window's queue next goes over the new root.
    now,
  };

  PVUIUtil();

  static std::shared_ptr<PVUIUtil> shared();
  // Forgets the instance, its overlays and the changes under way, for tests.
  static void resetShared();

  // The changes to the server that controls started and that still run, which every screen asks.
  ChangesUnderWay& changesUnderWay() const { return *changesUnderWay_; }

  // Queued unless asked `now`: the signed-in tab shell, after setting the user-defaults flag that
  // makes it open the authenticator codes, the device list or the session list.
  void showTPACodes(RootSwap swap = RootSwap::queued);
  void showDevices(RootSwap swap = RootSwap::queued);
  void showActiveSessions(RootSwap swap = RootSwap::queued);
  // Whether a shell was asked to open on one of its screens ("showTPAScreen", ...); the request
  // is used up.
  static bool takeFlag(const std::string& key);
  // Queued: the signed-in tab shell on its settings tab, with "showChangePassword" set; asked from
  // the shell it replaces, so after its forms as a way in (openWhenPlaceFree).
  void showChangePasswordScreen();
  // Queued unless asked `now`: the signed-in tab shell on its alerts tab.
  void showNotificationScreen(RootSwap swap = RootSwap::queued);
  // Queued unless asked `now`: the signed-in tab shell.
  void showTabbarController(RootSwap swap = RootSwap::queued);
  // At once: the signed-in tab shell in the place of a screen on its way out, so that what waits
  // to show goes over the shell and not over the screen it replaces.
  static void showTabbarControllerNow();
  // The same inside a 0.5 s flip of the key window, at the end of the MFA set-up.
  static void flipToTabbarController();
  // Queued unless asked `now`: the account chooser when an account is saved, else
  // showInitialScreen(); the sign-in start alone while the accounts cannot be read.
  void showAccountChooserIfNeeded(RootSwap swap = RootSwap::queued);
  // Queued unless asked `now`: the guest shell for a guest, else the sign-in start; the app's quick
  // actions go.
  void showInitialScreen(RootSwap swap = RootSwap::queued);
  // Queued unless asked `now`: the guest tab shell.
  void showGuestUserTabbar(RootSwap swap = RootSwap::queued);
  // At once: the passwordless-preference prompt, or the proposal to change this device's role.
  void showBasicPromotionController();
  void showSecondaryConfiguration();
  std::optional<platform::ui::Storyboard> getCurrentStoryboard() const;
  // A way into the app that swaps the root: `open` with `swap` now or, while a screen of the app
  // delegate's window holds what the person entered and has not sent, wherever it stands, once it
  // has gone (Window::showWhenPlaceFree), with `now` then: ways in that waited land in turn.
  static void openWhenPlaceFree(RootSwap swap, std::function<void(RootSwap swap)> open);
  // At once: `screen` as the root of the app delegate's window, made key and visible; nothing
  // without that window.
  static void setRootOfDelegateWindow(const std::shared_ptr<platform::ui::ViewController>& screen);

  // Names the clear view raised with the overlay that keeps every touch from what it covers.
  static constexpr const char* kLoadingBlockerIdentifier = "loadingOverlayBlocker";

  // The overlay one piece of work put up: only its own removal takes it away, whatever other
  // overlays come and go meanwhile. Empty when nothing was covered.
  class LoadingScreen {
   public:
    LoadingScreen() = default;

   private:
    friend class PVUIUtil;
    struct Views;
    explicit LoadingScreen(std::shared_ptr<const Views> views) : views_(std::move(views)) {}
    std::shared_ptr<const Views> views_;
  };

  // Covers `forView` (or `inRect` of it) with an overlay of its own, over any shown before; nothing
  // under it takes a touch until it goes.
  [[nodiscard]] LoadingScreen showLoadingScreen(const std::shared_ptr<platform::ui::View>& forView,
                                                const std::optional<platform::ui::Rect>& inRect = std::nullopt);
  // Queued: removes `overlay`, and no other; removing it again is harmless.
  void removeLoadingScreen(const LoadingScreen& overlay);
  // The overlay shown last, removed or not.
  std::shared_ptr<platform::ui::View> loadingView() const { return loadingView_.get(); }

  // The image at `url`, through the image loader's cache; the completion (on the main queue) gets
  // none on failure and is not called for a text that is no URL. `imageView` is not touched:
  // callers set the image themselves.
  void fetchImageWithURL(const std::string& url, const std::shared_ptr<platform::ui::ImageView>& imageView,
                         ImageCompletion completionBlock);

  // The app's images the overlay animates, in order.
  static std::vector<std::string> loadingAnimationImageNames();

  // Room for a vector animation over the screens; the overlay animates its image frames instead,
  // so nothing sets it.
  std::shared_ptr<platform::ui::View> animationView;

 private:
  // Any thread, whether or not the utility that showed it is still there.
  static void removeOverlay(const LoadingScreen& overlay);
  void showAccountChooserScreen(RootSwap swap);
  // Clears the sign-in flag and the quick actions, then shows the sign-in start.
  void showSigninScreen(RootSwap swap);
  // The sign-in start, leaving the flag.
  void showSigninStart(RootSwap swap);
  // The signed-in tab shell, once `prepare` has set it up.
  void showSignedInShell(std::function<void(PVTabBarController&)> prepare, RootSwap swap = RootSwap::queued);

  // Guarded: a network thread may ask for a removal while the main thread puts up another overlay.
  platform::Guarded<std::shared_ptr<platform::ui::View>> loadingView_;
  const std::shared_ptr<ChangesUnderWay> changesUnderWay_;
};

}  // namespace keyvant
