/*
 * Drives the shared PVUIUtil inside an installed app and checks what it does to the window and to
 * the views it covers. The first tests swap the window's root screen: some swaps wait for the main
 * queue, so a test calls the method, runs the queue and then looks at the root. The next ones put
 * loading overlays on views and take them off by the handle each call returned, and the changes
 * under way use those same overlays, keyed by what is being changed. The last ones fetch launcher
 * images from the test's accounts server. Removals are queued as well, which is why a drain comes
 * between asking for one and counting subviews.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/AppDelegate.h"
#include "app/ChangesUnderWay.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVAccountChooserViewController.h"
#include "app/PVGuestTabBarController.h"
#include "app/PVPWPrefController.h"
#include "app/PVSecondaryConfigurationController.h"
#include "app/PVTabBarController.h"
#include "app/PVUIUtil.h"
#include "app/ViewController.h"
#include "localkelo/LocalKelo.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/AssetCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/StoryboardRegistry.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/app/shell/AppShellFixture.h"
#include "tests/support/TestImages.h"

namespace shelltest {
namespace {

using keyvant::PVUIUtil;

class RootSwitcherTest : public AppShellFixture {
 protected:
  RootSwitcherTest() { installApp(); }

  // A default member initializer runs before the constructor's body, so the shared object is
  // obtained before installApp() is called.
  std::shared_ptr<PVUIUtil> ui = PVUIUtil::shared();
};

struct SwapCase {
  const char* name;
  // Called with the shared object; what it does is judged by the root screen and the defaults flag
  // it leaves behind.
  std::function<void(PVUIUtil&)> swap;
  // Whether the swap waits for the main queue.
  bool queued;
  // Takes the root found after the swap and says whether it is the right one, by its class alone
  // or also by what the shell was told to show.
  std::function<bool(const std::shared_ptr<platform::ui::ViewController>& root)> expectedRoot;
  // The user-defaults flag the swap sets, if any.
  const char* flag;
};

// Builds a root check that passes for a Screen or anything derived from it; a null root or one of
// another class fails the cast and so the check.
template <class Screen>
std::function<bool(const std::shared_ptr<platform::ui::ViewController>&)> is() {
  return [](const auto& screen) { return std::dynamic_pointer_cast<Screen>(screen) != nullptr; };
}

class RootSwapTable : public RootSwitcherTest, public ::testing::WithParamInterface<SwapCase> {};

TEST_P(RootSwapTable, MakesTheShellTheRootOfTheDelegateWindow) {
  const auto& swap = GetParam();
  // The root from before the swap, kept so that a queued swap can be shown not to have happened
  // yet.
  const auto placeholder = appRoot();
  swap.swap(*ui);
  // An unqueued swap is checked without a drain, so it must have replaced the root by the time the
  // call returned.
  if (swap.queued) {
    EXPECT_EQ(appRoot(), placeholder) << "the swap waits for the main queue";
    drainMain();
  }
  EXPECT_TRUE(swap.expectedRoot(rootScreen())) << appRoot()->displayName();
  EXPECT_TRUE(appWindow->isKeyWindow());
  expectOnCodesTabWhenAsked(swap.flag);
  // The null check has to come first, because building a std::string from a null pointer is
  // undefined. Cases without a flag skip both branches, and so does showTPAScreen, which is left
  // to the codes tab check above.
  if (swap.flag && std::string(swap.flag) == "showChangePassword") {
    // The settings tab takes the request as it appears, and opens the form.
    EXPECT_FALSE(defaultsFlag(swap.flag));
  } else if (swap.flag && std::string(swap.flag) != "showTPAScreen") {
    // Reached by showDevices and showSessions.
    EXPECT_TRUE(routedTo(swap.flag)) << swap.flag;
  }
}

// Each row pairs one swap with the root and flag it must leave. Rows that end in the same tab
// shell differ in the flag, or in which of the shell's own show members is set.
const SwapCase kSwaps[] = {
    {"TabShell", [](PVUIUtil& ui) { ui.showTabbarController(); }, true, is<keyvant::PVTabBarController>(),
     nullptr},
    {"AuthenticatorCodes", [](PVUIUtil& ui) { ui.showTPACodes(); }, true, is<keyvant::PVTabBarController>(),
     "showTPAScreen"},
    {"Devices", [](PVUIUtil& ui) { ui.showDevices(); }, true, is<keyvant::PVTabBarController>(),
     "showDevices"},
    {"Sessions", [](PVUIUtil& ui) { ui.showActiveSessions(); }, true, is<keyvant::PVTabBarController>(),
     "showSessions"},
    {"RecentActivity", [](PVUIUtil& ui) { ui.showNotificationScreen(); }, true,
     [](const auto& root) {
       // No flag is written for this swap, so the request is read from the shell itself. The cast
       // comes first in the condition, so a root of another class fails the check instead of being
       // dereferenced.
       const auto shell = std::dynamic_pointer_cast<keyvant::PVTabBarController>(root);
       return shell && shell->showNotificationsScreen && !shell->showSettingsScreen;
     },
     nullptr},
    {"ChangePassword", [](PVUIUtil& ui) { ui.showChangePasswordScreen(); }, true,
     [](const auto& root) {
       const auto shell = std::dynamic_pointer_cast<keyvant::PVTabBarController>(root);
       return shell && shell->showSettingsScreen && !shell->showNotificationsScreen;
     },
     "showChangePassword"},
    {"GuestShell", [](PVUIUtil& ui) { ui.showGuestUserTabbar(); }, true,
     is<keyvant::PVGuestTabBarController>(), "showTPAScreen"},
    {"PasswordlessOffer", [](PVUIUtil& ui) { ui.showBasicPromotionController(); }, false,
     is<keyvant::PVPWPrefController>(), nullptr},
    {"DeviceRole", [](PVUIUtil& ui) { ui.showSecondaryConfiguration(); }, false,
     is<keyvant::PVSecondaryConfigurationController>(), nullptr},
};

// The row's name becomes the test's name, so it must be unique in the table and made of characters
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Swaps, RootSwapTable, ::testing::ValuesIn(kSwaps),
                         [](const auto& info) { return std::string(info.param.name); });

// Both storyboards get a plain screen under the tab shell's identifier, so whichever one is used,
// the scene found is not a PVTabBarController. The two swaps that pass a request to the shell must
// then leave the root alone, and showDevices must not leave its flag behind either.
TEST_F(RootSwitcherTest, AFlaggedSwapToASceneOfAnotherClassChangesNothing) {
  for (const auto* storyboard : {"Main", "PVIPad"}) {
    platform::ui::StoryboardRegistry::shared().registerScene(
        storyboard, "PVTabBarController",
        [](const auto&) { return std::make_shared<platform::ui::ViewController>(); });
  }
  const auto placeholder = appRoot();
  ui->showDevices();
  ui->showNotificationScreen();
  drainMain();
  EXPECT_EQ(appRoot(), placeholder);
  EXPECT_FALSE(platform::UserDefaults::standard().object("showDevices"));

  // The plain swap does not look at the class.
  ui->showTabbarController();
  // The same wrong scene does become the root here, which shows that the earlier swaps stopped at
  // the class and not at a scene that could not be made.
  drainMain();
  EXPECT_NE(appRoot(), placeholder);
}

// Tries one queued and one immediate swap, since either could reach for the delegate's window; the
// drain gives the queued one its chance to run before the root is compared.
TEST_F(RootSwitcherTest, WithoutTheAppsDelegateWindowNothingIsSwapped) {
  app->setWindow(nullptr);
  const auto placeholder = appRoot();
  ui->showTabbarController();
  ui->showBasicPromotionController();
  drainMain();
  EXPECT_EQ(appRoot(), placeholder);
}

TEST_F(RootSwitcherTest, OnAPadEveryScreenComesFromThePadStoryboard) {
  // A copy is changed and handed back with setDevice(), because altering the copy alone would not
  // reach the application.
  auto device = platform::ui::Application::shared().device();
  device.idiom = platform::ui::UserInterfaceIdiom::pad;
  platform::ui::Application::shared().setDevice(device);
  ui->showTabbarController();
  drainMain();
  ASSERT_TRUE(appRoot()->storyboard());
  EXPECT_EQ(appRoot()->storyboard()->name(), "PVIPad");
  EXPECT_EQ(ui->getCurrentStoryboard()->name(), "PVIPad");
}

TEST_F(RootSwitcherTest, OnAPhoneEveryScreenComesFromTheMainStoryboard) {
  // This swap is immediate, so the root can be read without draining the main queue.
  ui->showSecondaryConfiguration();
  ASSERT_TRUE(appRoot()->storyboard());
  EXPECT_EQ(appRoot()->storyboard()->name(), "Main");
}

TEST_F(RootSwitcherTest, TheInitialScreenOfAGuestIsTheGuestShellAndKeepsTheSignInFlag) {
  setKeychainFlag("SignInComplted", true);
  platform::UserDefaults::standard().set(platform::PropertyValue(true), "isGuestUser");
  platform::ui::Application::shared().setShortcutItems({{"ViewDevicesAction", "Devices", {}, {}, {}}});
  ui->showInitialScreen();
  // Read before anything is pumped: the shortcut items are gone by the time showInitialScreen()
  // returns, while the new root is waited for.
  EXPECT_TRUE(platform::ui::Application::shared().shortcutItems().empty());
  EXPECT_TRUE(waitForRoot<keyvant::PVGuestTabBarController>());
  EXPECT_TRUE(keychainFlag("SignInComplted"));
}

TEST_F(RootSwitcherTest, TheInitialScreenOfANonGuestIsTheSignInStartAndClearsTheSignInFlag) {
  setKeychainFlag("SignInComplted", true);
  platform::ui::Application::shared().setShortcutItems({{"ViewDevicesAction", "Devices", {}, {}, {}}});
  ui->showInitialScreen();
  EXPECT_FALSE(keychainFlag("SignInComplted")) << "cleared on the caller's thread, before the swap";
  EXPECT_TRUE(platform::ui::Application::shared().shortcutItems().empty());
  EXPECT_TRUE(waitForRoot<keyvant::ViewController>());
}

TEST_F(RootSwitcherTest, TheChooserReplacesTheKeyWindowsRootWhenAnAccountIsSaved) {
  signIn("1001", false);
  ui->showAccountChooserIfNeeded();
  EXPECT_TRUE(waitForRoot<keyvant::PVAccountChooserViewController>());
}

TEST_F(RootSwitcherTest, WithoutSavedAccountsTheChooserGivesWayToTheInitialScreen) {
  ui->showAccountChooserIfNeeded();
  EXPECT_TRUE(waitForRoot<keyvant::ViewController>());
}

// The overlay.

class LoadingOverlayTest : public RootSwitcherTest {
 protected:
  // A view in the window with one subview of its own. Later counts start from that one: each
  // overlay adds two subviews, itself and its blocker, so a view covered once has 3 and an
  // uncovered one has 1.
  std::shared_ptr<platform::ui::View> coveredView(platform::ui::Rect frame = {0, 0, 300, 500}) {
    auto view = std::make_shared<platform::ui::View>(frame);
    view->addSubview(std::make_shared<platform::ui::View>(platform::ui::Rect{10, 10, 100, 40}));
    appRoot()->view()->addSubview(view);
    return view;
  }
  // The overlay's first subview if it is an image view, else null.
  static std::shared_ptr<platform::ui::ImageView> animationOf(
      const std::shared_ptr<platform::ui::View>& overlay) {
    return overlay->subviews().empty()
               ? nullptr
               : std::dynamic_pointer_cast<platform::ui::ImageView>(overlay->subviews().front());
  }
};

TEST_F(LoadingOverlayTest, CoversTheWholeViewOnTopOfItsSubviewsWithTheAnimation) {
  const auto view = coveredView();
  const auto shown = ui->showLoadingScreen(view);
  const auto overlay = ui->loadingView();
  ASSERT_TRUE(overlay);
  EXPECT_EQ(overlay->superview(), view);
  // The last subview is drawn on top, so the overlay lies over the view's own content and over its
  // blocker.
  EXPECT_EQ(view->subviews().back(), overlay);
  EXPECT_EQ(overlay->frame(), view->bounds());
  EXPECT_TRUE(overlay->isUserInteractionEnabled());
  ASSERT_TRUE(overlay->backgroundColor());
  // The asset's dark appearance tells it from the white fallback.
  const platform::ui::TraitCollection dark{platform::ui::UserInterfaceStyle::dark,
                                           platform::ui::UserInterfaceIdiom::phone};
  EXPECT_EQ(overlay->backgroundColor()->resolved(dark).components(),
            platform::ui::Color::named("PVDefaultBG")->resolved(dark).withAlphaComponent(0.8).components());

  const auto animation = animationOf(overlay);
  ASSERT_TRUE(animation);
  EXPECT_EQ(animation->frame().size, (platform::ui::Size{40, 40}));
  // The two centres are in different coordinate spaces, and agree because the overlay starts at
  // the origin: for 300 by 500 both are (150, 250).
  EXPECT_EQ(animation->center(), overlay->center());
  EXPECT_TRUE(animation->isAnimating());
  // Frames are numbered from 3 to 31, which makes 31 - 3 + 1 = 29 images.
  ASSERT_EQ(animation->animationImages().size(), 29u);
  EXPECT_EQ(animation->animationImages().front()->name(), "loadMoreAnimation3");
  EXPECT_EQ(animation->animationImages().back()->name(), "loadMoreAnimation31");
}

// The overlay blocks: nothing under it takes a tap until it goes.
TEST_F(LoadingOverlayTest, NothingUnderItTakesATapUntilItGoes) {
  const auto view = coveredView();
  int taps = 0;
  auto button = std::make_shared<platform::ui::Button>(platform::ui::Rect{10, 100, 120, 44});
  button->setTitle("Delete");
  button->addAction([&taps](platform::ui::Control&) { ++taps; }, platform::ui::ControlEvent::touchUpInside);
  // Added before the overlay is shown, so that the overlay ends up above it.
  view->addSubview(button);
  const auto overlay = ui->showLoadingScreen(view);
  platform::ui::ScreenDriver driver;
  const auto refused = driver.tap(platform::ui::ViewQuery::title("Delete"));
  EXPECT_NE(refused.failureReason().find("is covered by another view"), std::string::npos) << refused.failureReason();
  EXPECT_EQ(taps, 0);
  ui->removeLoadingScreen(overlay);
  // Without the drain the overlay would still be in place and the second tap would be refused too.
  drainMain();
  EXPECT_TRUE(driver.tap(platform::ui::ViewQuery::title("Delete")));
  EXPECT_EQ(taps, 1);
}

// The emptied catalog has neither the background colour nor the frames. The overlay then falls
// back to white at 0.8 alpha and animates with the frames it finds: one while only
// loadMoreAnimation7 is registered, and none, without animating, after the second reset.
TEST_F(LoadingOverlayTest, MissingFramesAndColourFallBack) {
  platform::ui::AssetCatalog::shared().reset();
  platform::ui::AssetCatalog::shared().registerImage(
      platform::ui::Image::make("loadMoreAnimation7", {40, 40}));
  const auto view = coveredView();
  const auto inRect = ui->showLoadingScreen(view, platform::ui::Rect{0, 100, 300, 200});
  const auto overlay = ui->loadingView();
  EXPECT_EQ(overlay->frame(), (platform::ui::Rect{0, 100, 300, 200}));
  EXPECT_EQ(*overlay->backgroundColor(), platform::ui::Color::withWhite(1, 0.8));
  ASSERT_EQ(animationOf(overlay)->animationImages().size(), 1u);

  platform::ui::AssetCatalog::shared().reset();
  const auto whole = ui->showLoadingScreen(view);
  EXPECT_TRUE(animationOf(ui->loadingView())->animationImages().empty());
  EXPECT_FALSE(animationOf(ui->loadingView())->isAnimating());
}

// Each piece of work owns its overlay: another coming or going leaves it where it is.
TEST_F(LoadingOverlayTest, EachOverlayGoesWithItsOwnRemovalOnly) {
  // loadingView() gives the overlay shown last, so each one is picked up right after its own call.
  // The first view is covered twice, by firstWork and by again, to show that removal goes by
  // handle and not by view.
  const auto first = coveredView();
  const auto second = coveredView({0, 0, 200, 200});
  const auto firstWork = ui->showLoadingScreen(first);
  const auto firstOverlay = ui->loadingView();
  const auto secondWork = ui->showLoadingScreen(second);
  const auto secondOverlay = ui->loadingView();
  const auto again = ui->showLoadingScreen(first);
  EXPECT_EQ(firstOverlay->superview(), first) << "a later overlay leaves the earlier one";

  ui->removeLoadingScreen(secondWork);
  drainMain();
  EXPECT_FALSE(secondOverlay->superview());
  EXPECT_EQ(firstOverlay->superview(), first) << "another's removal takes only its own";
  EXPECT_EQ(ui->loadingView()->superview(), first);

  // A handle already used and an empty one are both accepted and take nothing, so the overlay of
  // again survives all three calls.
  ui->removeLoadingScreen(firstWork);
  ui->removeLoadingScreen(firstWork);
  ui->removeLoadingScreen({});
  drainMain();
  EXPECT_FALSE(firstOverlay->superview());
  EXPECT_EQ(ui->loadingView()->superview(), first) << "removing again takes nothing more";
  ui->removeLoadingScreen(again);
  drainMain();
  EXPECT_FALSE(ui->loadingView()->superview());
}

TEST_F(LoadingOverlayTest, RemovalIsQueued) {
  const auto view = coveredView();
  const auto overlay = ui->showLoadingScreen(view);
  ui->removeLoadingScreen(overlay);
  EXPECT_TRUE(ui->loadingView()->superview()) << "removed only when the main queue runs";
  drainMain();
  EXPECT_FALSE(ui->loadingView()->superview());
  EXPECT_TRUE(ui->loadingView()) << "the reference stays";
}

// An upload's completion asks for the removal of its overlay on its network thread while the main
// thread puts up overlays of its own, which stay.
TEST_F(LoadingOverlayTest, RemovalAskedFromAnotherThreadWhileMainShowsOverlays) {
  constexpr int kRemovals = 200;
  const auto view = coveredView();
  std::vector<PVUIUtil::LoadingScreen> uploads;
  for (int upload = 0; upload < kRemovals; ++upload) uploads.push_back(ui->showLoadingScreen(view));
  // Set after the last removal has been asked for, which ends the main thread's loop below.
  std::atomic<bool> asked{false};
  std::thread network([this, &uploads, &asked] {
    for (const auto& upload : uploads) ui->removeLoadingScreen(upload);
    asked = true;
  });
  // Touched by the main thread alone, while the other thread only reads uploads. How many overlays
  // fit in the loop varies from run to run, possibly none, so the final count is worked out from
  // this vector: 5 overlays would leave 1 + 2 * 5 = 11 subviews.
  std::vector<PVUIUtil::LoadingScreen> mains;
  while (!asked) mains.push_back(ui->showLoadingScreen(view));
  // Joined before the drain, so every removal has been asked for when the queue runs.
  network.join();
  drainMain();
  // The covered view's own subview, and each of main's overlays with its blocker.
  EXPECT_EQ(view->subviews().size(), 1u + 2 * mains.size());
}

// The changes under way, by what they change.

using ChangesUnderWayTest = LoadingOverlayTest;

TEST_F(ChangesUnderWayTest, AChangeRunsOnceAndItsOverlaysGoWithItsOwnEndOnly) {
  auto& changes = keyvant::PVUIUtil::shared()->changesUnderWay();
  const auto started = coveredView();
  const auto reachedAgain = coveredView();
  const auto key = keyvant::ChangesUnderWay::signOut("1001");
  // What begin() returns holds the change open, and is empty while a change with the same key
  // runs.
  auto change = changes.begin(key, started);
  ASSERT_TRUE(change);
  EXPECT_FALSE(changes.begin(key, reachedAgain)) << "one at a time";
  EXPECT_TRUE(changes.begin(keyvant::ChangesUnderWay::signOut("1002"), nullptr)) << "another account's is its own";
  int ended = 0;
  // Covers a second view for the running change and leaves a callback for its end. The repeated
  // call for the same view also reports true but adds no second overlay, so the count is 1 + 2 = 3
  // and not 5.
  EXPECT_TRUE(changes.coverWhileRunning(key, reachedAgain, [&ended] { ++ended; }));
  EXPECT_TRUE(changes.coverWhileRunning(key, reachedAgain));
  EXPECT_EQ(reachedAgain->subviews().size(), 3u) << "its own view, and the overlay with its blocker once";

  // Now started carries two overlays, the change's and this one. Ending the change takes two of
  // its five subviews and leaves 3.
  const auto other = ui->showLoadingScreen(started);
  change->end();
  drainMain();
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(reachedAgain->subviews().size(), 1u);
  EXPECT_EQ(started->subviews().size(), 3u) << "another's overlay stays";
  // Once the change is over its key is free, and coverWhileRunning() refuses instead of covering a
  // view that nothing would uncover.
  EXPECT_FALSE(changes.runs(key));
  EXPECT_FALSE(changes.coverWhileRunning(key, reachedAgain));
  ui->removeLoadingScreen(other);
}

// A completion dropped unanswered, and with it the last hold of its change, ends the change.
TEST_F(ChangesUnderWayTest, ADroppedChangeEnds) {
  auto& changes = keyvant::PVUIUtil::shared()->changesUnderWay();
  const auto view = coveredView();
  const auto key = keyvant::ChangesUnderWay::devices("1001");
  // The lambda's capture is the sole hold on the change, so clearing the function destroys it and
  // ends the change without a call to end().
  std::function<void()> completion = [change = changes.begin(key, view)] {};
  EXPECT_TRUE(changes.runs(key));
  completion = nullptr;
  drainMain();
  EXPECT_FALSE(changes.runs(key));
  EXPECT_EQ(view->subviews().size(), 1u);
  // The key can be begun again, here with no view to cover.
  EXPECT_TRUE(changes.begin(key, nullptr));
}

// A reused row that shows something else now is uncovered.
TEST_F(ChangesUnderWayTest, UncoverTakesTheChangesOverlayOffOneViewAlone) {
  auto& changes = keyvant::PVUIUtil::shared()->changesUnderWay();
  const auto reused = coveredView();
  const auto kept = coveredView();
  const auto key = keyvant::ChangesUnderWay::session("1001", "s1");
  // Held to the end of the test; if it were dropped, the change would end and both views would be
  // uncovered.
  const auto change = changes.begin(key, reused);
  changes.coverWhileRunning(key, kept);
  changes.uncover(*reused);
  drainMain();
  EXPECT_EQ(reused->subviews().size(), 1u);
  EXPECT_EQ(kept->subviews().size(), 3u);
  EXPECT_TRUE(changes.runs(key));
}

// Launcher images.

class ImageFetchTest : public RootSwitcherTest {
 protected:
  using Fetched = std::optional<std::shared_ptr<const platform::ui::Image>>;

  // Waits up to ten seconds for the completion. An empty optional means it never came, while one
  // holding a null pointer means it came without an image, so callers check both levels.
  Fetched fetch(const std::string& url) {
    // Shared with the completion, so that one arriving after the wait has given up still writes to
    // live memory.
    auto result = std::make_shared<Fetched>();
    ui->fetchImageWithURL(url, nullptr, [result](std::shared_ptr<const platform::ui::Image> image) {
      *result = std::move(image);
    });
    pumpUntil([result] { return result->has_value(); }, std::chrono::seconds(10));
    return *result;
  }
};

TEST_F(ImageFetchTest, AnImageOfTheServerIsHandedToTheCompletion) {
  const std::string png = testsupport::pngImage();
  kelo.accounts().handle("GET", "/launcher/mail.png", [png](const localkelo::RecordedRequest&) {
    return localkelo::Response{200, png, "image/png", {}};
  });
  const auto image = fetch(urlFor(kelo.accounts(), "/launcher/mail.png"));
  ASSERT_TRUE(image && *image);
  EXPECT_EQ((*image)->data(), platform::dataFromString(png));
}

TEST_F(ImageFetchTest, AFailedDownloadCompletesWithoutAnImage) {
  // No handler is registered for this path. The completion must still come, which the first check
  // below asks, and must carry a null image.
  const auto image = fetch(urlFor(kelo.accounts(), "/launcher/missing.png"));
  ASSERT_TRUE(image);
  EXPECT_FALSE(*image);
}

TEST_F(ImageFetchTest, ATextThatIsNoURLNeverCompletes) {
  bool called = false;
  // The space in the file name keeps the text from being a URL.
  ui->fetchImageWithURL("https://accounts.kelo.test/launcher/mail icon.png", nullptr,
                        [&called](std::shared_ptr<const platform::ui::Image>) { called = true; });
  drainMain();
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace shelltest
