/*
 * Swaps the root screen and covers views with loading overlays. A swap passes through swapRoot,
 * which runs it at once or queues it on the main queue; the screen is instantiated inside that
 * step and goes to the app delegate's window or, for the account chooser and the sign-in start, to
 * the key window. showLoadingScreen puts up a pair of views and returns the handle that
 * removeOverlay needs to take that pair away; the changes under way use the same two calls. The
 * shared instance lives in a guarded slot.
 */
#include "app/PVUIUtil.h"

#include <mutex>
#include <utility>

#include "app/AppDelegate.h"
#include "app/ChangesUnderWay.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVGuestTabBarController.h"
#include "app/PVTabBarController.h"
#include "app/UIStoryboardExtension.h"
#include "app/Utils/KVKeyChainWrapper.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Guarded.h"
#include "platform/foundation/URL.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/images/ImageManager.h"
#include "platform/ui/Application.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layer.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace keyvant {
namespace {

constexpr int kFirstAnimationFrame = 3;
constexpr int kLastAnimationFrame = 31;
constexpr double kRootFlipSeconds = 0.5;
constexpr double kOverlayOpacity = 0.8;
constexpr double kAnimationSide = 40;
// Above the screen's own views, however they are raised.
constexpr double kBlockerZPosition = 1000;
constexpr auto kImageDownloadTimeout = std::chrono::seconds(60);

platform::Guarded<std::shared_ptr<PVUIUtil>>& sharedUIUtilSlot() {
  static platform::Guarded<std::shared_ptr<PVUIUtil>> slot;
  return slot;
}

// The root of whichever window is key, which stays as it is otherwise.
void setRootOfKeyWindow(const std::shared_ptr<platform::ui::ViewController>& screen) {
  const auto window = platform::ui::Application::shared().keyWindow();
  if (window && screen) window->setRootViewController(screen);
}

// Leaves a request in the user defaults that stays until something removes it, as takeFlag does on
// reading it.
void setFlag(const std::string& key) {
  auto& defaults = platform::UserDefaults::standard();
  defaults.set(platform::PropertyValue(true), key);
  defaults.synchronize();
}

void removeQuickActions() { platform::ui::Application::shared().setShortcutItems({}); }

// With `now`, `show` has finished when this returns, so the caller must be on the main thread.
// Queued, it runs later, even for a caller already on the main queue, so `show` has to own
// whatever it uses.
void swapRoot(PVUIUtil::RootSwap swap, std::function<void()> show) {
  if (swap == PVUIUtil::RootSwap::now) return show();
  platform::DispatchQueue::main()->async(std::move(show));
}

// The frames the app has; a missing one is skipped.
std::vector<std::shared_ptr<const platform::ui::Image>> animationFrames() {
  std::vector<std::shared_ptr<const platform::ui::Image>> frames;
  for (const auto& name : PVUIUtil::loadingAnimationImageNames()) {
    if (auto image = platform::ui::Image::named(name)) frames.push_back(std::move(image));
  }
  return frames;
}

}  // namespace

// Callers pass on what instantiate gave them unchecked: a null screen leaves the present root in
// place.
void PVUIUtil::setRootOfDelegateWindow(const std::shared_ptr<platform::ui::ViewController>& screen) {
  const auto app = AppDelegate::current();
  const auto window = app ? app->window() : nullptr;
  if (!window || !screen) return;
  window->setRootViewController(screen);
  window->makeKeyAndVisible();
}

// The flag is shared because the callback may outlive this call. Asked with `queued`, `open` gets
// `queued` when the window runs it inside showWhenPlaceFree; run later, when the flag has turned
// true, it gets `now`, so that its root is in place before the window goes on to what waits next.
void PVUIUtil::openWhenPlaceFree(RootSwap swap, std::function<void(RootSwap swap)> open) {
  const auto app = AppDelegate::current();
  const auto window = app ? app->window() : nullptr;
  if (!window) return open(swap);
  // Read when the window runs it: false while it runs at once.
  const auto waited = std::make_shared<bool>(false);
  window->showWhenPlaceFree([waited, swap, open = std::move(open)](platform::ui::Window&) {
    open(*waited ? RootSwap::now : swap);
  });
  *waited = true;
}

// A change's overlays are this utility's own, each taken away by its own removal.
PVUIUtil::PVUIUtil()
    : changesUnderWay_(std::make_shared<ChangesUnderWay>([this](const std::shared_ptr<platform::ui::View>& view) {
        // The removal holds the overlay and not this utility: removeOverlay is static, so it still
        // works once the instance is gone.
        return [overlay = showLoadingScreen(view)] { removeOverlay(overlay); };
      })) {}

// The instance is made under the slot's lock, so two threads that ask at the same time get the
// same one.
std::shared_ptr<PVUIUtil> PVUIUtil::shared() {
  return sharedUIUtilSlot().with([](std::shared_ptr<PVUIUtil>& instance) {
    if (!instance) {
      instance = std::make_shared<PVUIUtil>();
    }
    return instance;
  });
}

// Whoever still holds the former instance keeps it alive; the next shared() makes a new one.
void PVUIUtil::resetShared() { sharedUIUtilSlot().set(nullptr); }

void PVUIUtil::showSignedInShell(std::function<void(PVTabBarController&)> prepare, RootSwap swap) {
  swapRoot(swap, [prepare = std::move(prepare)] {
    const auto shell = UIStoryboardExtension::instantiate<PVTabBarController>("PVTabBarController");
    if (!shell) return;
    // Stored here and not run: the shell calls it as it loads. It must be set before the shell
    // becomes the root, since that is what brings the loading on.
    shell->prepareOnLoad = prepare;
    setRootOfDelegateWindow(shell);
  });
}

// A second call with the same key gives false until the flag is set again.
bool PVUIUtil::takeFlag(const std::string& key) {
  auto& defaults = platform::UserDefaults::standard();
  if (!defaults.boolForKey(key)) return false;
  defaults.removeObject(key);
  defaults.synchronize();
  return true;
}

// The flag is written in the prepare step and not here, so a swap still queued leaves no request
// that another shell could take. The device and session lists work the same way.
void PVUIUtil::showTPACodes(RootSwap swap) {
  showSignedInShell([](PVTabBarController&) { setFlag("showTPAScreen"); }, swap);
}

void PVUIUtil::showDevices(RootSwap swap) {
  showSignedInShell([](PVTabBarController&) { setFlag("showDevices"); }, swap);
}

void PVUIUtil::showActiveSessions(RootSwap swap) {
  showSignedInShell([](PVTabBarController&) { setFlag("showSessions"); }, swap);
}

void PVUIUtil::showChangePasswordScreen() {
  openWhenPlaceFree(RootSwap::queued, [](RootSwap swap) {
    // Asks for the shared instance afresh, as this may run long after the call that queued it.
    shared()->showSignedInShell(
        [](PVTabBarController& shell) {
          setFlag("showChangePassword");
          shell.showSettingsScreen = true;
        },
        swap);
  });
}

// The request is a field of the new shell and not a user default, so it goes with that shell and
// cannot reach a later one.
void PVUIUtil::showNotificationScreen(RootSwap swap) {
  showSignedInShell([](PVTabBarController& shell) { shell.showNotificationsScreen = true; }, swap);
}

void PVUIUtil::showTabbarController(RootSwap swap) {
  swapRoot(swap, [] { showTabbarControllerNow(); });
}

// Hands the shell no prepareOnLoad, unlike showSignedInShell, so its fields keep their defaults.
void PVUIUtil::showTabbarControllerNow() {
  setRootOfDelegateWindow(UIStoryboardExtension::instantiate("PVTabBarController"));
}

void PVUIUtil::flipToTabbarController() {
  const auto window = platform::ui::Application::shared().keyWindow();
  // Without a key window there is nothing to flip, so the shell comes by the plain queued swap.
  if (!window) return shared()->showTabbarController();
  platform::ui::View::transition(window, kRootFlipSeconds, platform::ui::AnimationOptions::transitionFlipFromLeft,
                                 [] { shared()->showTabbarController(); });
}

// Three outcomes: a list with entries gives the chooser; no list while the accounts cannot be read
// gives the sign-in start with its flag untouched; an empty list, or no list for another reason,
// goes to showInitialScreen, which clears that flag unless the user is a guest.
void PVUIUtil::showAccountChooserIfNeeded(RootSwap swap) {
  const auto saved = PVUserHandler::shared()->getAllSavedUsers();
  if (saved && !saved->empty()) return showAccountChooserScreen(swap);
  // Accounts that cannot be read now are not signed out of: the sign-in start shows, and the sign-in
  // stays marked done for a later launch to find them.
  if (!saved && PVUserHandler::accountsCannotBeReadNow()) return showSigninStart(swap);
  showInitialScreen(swap);
}

void PVUIUtil::showInitialScreen(RootSwap swap) {
  if (platform::UserDefaults::standard().boolForKey("isGuestUser")) {
    showGuestUserTabbar(swap);
  } else {
    showSigninScreen(swap);
  }
  // The guest branch depends on this line; showSigninScreen has already removed them itself.
  removeQuickActions();
}

void PVUIUtil::showGuestUserTabbar(RootSwap swap) {
  swapRoot(swap, [] {
    const auto shell = UIStoryboardExtension::instantiate<PVGuestTabBarController>("PVGuestTabBarController");
    if (!shell) return;
    // Set only once the shell exists, so a failed instantiation leaves no request behind, and
    // before it becomes the root, so that the flag is there when the shell loads.
    setFlag("showTPAScreen");
    setRootOfDelegateWindow(shell);
  });
}

void PVUIUtil::showBasicPromotionController() {
  setRootOfDelegateWindow(UIStoryboardExtension::instantiate("PVPWPrefController_N"));
}

void PVUIUtil::showSecondaryConfiguration() {
  setRootOfDelegateWindow(UIStoryboardExtension::instantiate("PVSecondaryConfigurationController_N"));
}

std::optional<platform::ui::Storyboard> PVUIUtil::getCurrentStoryboard() const {
  return UIStoryboardExtension::currentStoryboard();
}

void PVUIUtil::showAccountChooserScreen(RootSwap swap) {
  swapRoot(swap,
           [] { setRootOfKeyWindow(UIStoryboardExtension::instantiate("PVAccountChooserViewController")); });
}

void PVUIUtil::showSigninScreen(RootSwap swap) {
  // Done within this call even when the swap is queued: only the change of root waits.
  KVKeyChainWrapper::setBool(false, "SignInComplted");
  removeQuickActions();
  showSigninStart(swap);
}

void PVUIUtil::showSigninStart(RootSwap swap) {
  swapRoot(swap, [] { setRootOfKeyWindow(UIStoryboardExtension::instantiate("ViewController")); });
}

// Copies of a LoadingScreen share one pair of views, so removing through any copy takes away the
// same overlay.
struct PVUIUtil::LoadingScreen::Views {
  std::shared_ptr<platform::ui::View> shown;
  // Raised over the whole of what the overlay covers, with nothing in it, so that it takes every
  // touch there.
  std::shared_ptr<platform::ui::View> blocker;
};

PVUIUtil::LoadingScreen PVUIUtil::showLoadingScreen(const std::shared_ptr<platform::ui::View>& forView,
                                                    const std::optional<platform::ui::Rect>& inRect) {
  if (!forView) return {};
  // In the coordinates of `forView`, as both views become its subviews.
  const auto covered = inRect.value_or(forView->bounds());
  const auto overlay = std::make_shared<const LoadingScreen::Views>(LoadingScreen::Views{
      std::make_shared<platform::ui::View>(covered), std::make_shared<platform::ui::View>(covered)});
  loadingView_.set(overlay->shown);

  auto animation =
      std::make_shared<platform::ui::ImageView>(platform::ui::Rect{0, 0, kAnimationSide, kAnimationSide});
  animation->setAnimationImages(animationFrames());
  animation->setCenter(overlay->shown->center());
  // Clear, so that the dimmed view and its animation show through although the blocker is raised
  // above them.
  overlay->blocker->setBackgroundColor(platform::ui::Color::clear());
  overlay->blocker->setAccessibilityIdentifier(kLoadingBlockerIdentifier);
  overlay->blocker->layer().zPosition = kBlockerZPosition;
  forView->addSubview(overlay->blocker);
  forView->addSubview(overlay->shown);
  animation->startAnimating();
  // White stands in when the app has no such colour; at 0.8 opacity a fifth of the covered screen
  // still shows through.
  overlay->shown->setBackgroundColor(platform::ui::Color::named("PVDefaultBG")
                                         .value_or(platform::ui::Color::white())
                                         .withAlphaComponent(kOverlayOpacity));
  overlay->shown->addSubview(animation);
  forView->bringSubviewToFront(overlay->shown);
  return LoadingScreen(overlay);
}

void PVUIUtil::removeLoadingScreen(const LoadingScreen& overlay) { removeOverlay(overlay); }

// An empty handle has nothing to remove. The queued block shares the views, so the caller may drop
// its handle at once.
void PVUIUtil::removeOverlay(const LoadingScreen& overlay) {
  if (!overlay.views_) return;
  platform::DispatchQueue::main()->async([views = overlay.views_] {
    views->shown->removeFromSuperview();
    views->blocker->removeFromSuperview();
  });
}

// Both ends count and numbers are not padded: "loadMoreAnimation3" to "loadMoreAnimation31", 29
// names.
std::vector<std::string> PVUIUtil::loadingAnimationImageNames() {
  std::vector<std::string> names;
  for (int frame = kFirstAnimationFrame; frame <= kLastAnimationFrame; ++frame) {
    names.push_back("loadMoreAnimation" + std::to_string(frame));
  }
  return names;
}

void PVUIUtil::fetchImageWithURL(const std::string& url, const std::shared_ptr<platform::ui::ImageView>&,
                                 ImageCompletion completionBlock) {
  const auto address = platform::URL::make(url);
  if (!address) return;
  auto& manager = platform::images::ImageManager::shared();
  // Set on the shared manager's downloader, so it is not limited to this image.
  manager.imageDownloader().setDownloadTimeout(kImageDownloadTimeout);
  platform::DispatchQueue::main()->async([address = *address, completionBlock = std::move(completionBlock)] {
    platform::images::ImageManager::shared().loadImage(
        address, {.retryFailed = true},
        [address, completionBlock](std::shared_ptr<const platform::ui::Image> image,
                                   std::optional<platform::Error> error) {
          // The error goes no further than this log: the completion is told of a failure only by a
          // null image.
          platform::Console::log("response __________" + address.absoluteString() +
                                 (error ? " " + error->localizedDescription() : std::string()));
          if (completionBlock) completionBlock(std::move(image));
        });
  });
}

}  // namespace keyvant
