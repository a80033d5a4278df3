/*
 * Checks where the initial screen leads: to sign-in, to a pop-up about push notifications, or to
 * the guest shell. Each case first arranges the stored push token, then shows the screen as the
 * window's root, taps a button by its title and looks at what is presented over the root. The
 * token has to be arranged before the tap, because its presence decides between sign-in and
 * pop-up. A second, smaller fixture puts the keyboard bar's next button on a plain screen and
 * counts the taps its delegate receives.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "app/PVGuestTabBarController.h"
#include "app/PVNextButtonDelegate.h"
#include "app/PVNextButtonView.h"
#include "app/PVPopUpAlertController.h"
#include "app/Utils/KVKeyChainWrapper.h"
#include "app/ViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/StoryboardRegistry.h"
#include "platform/ui/View.h"
#include "tests/app/shells/ShellsFixture.h"

namespace shellstest {
namespace {

namespace ui = platform::ui;
using ui::ViewQuery;

constexpr const char* kSignInScene = "PVLoginSafariViewController_N";

class InitialScreenTest : public ShellsFixture {
 protected:
  // Registers a plain controller for the sign-in scene in both storyboards, so the tests can
  // recognise the scene by its identifier alone, whichever storyboard it is taken from.
  InitialScreenTest() {
    for (const auto* storyboard : {"Main", "PVIPad"}) {
      ui::StoryboardRegistry::shared().registerScene(storyboard, kSignInScene, [](const ui::Storyboard&) {
        return std::make_shared<ui::ViewController>();
      });
    }
  }

  // The flag is set before showRoot, so the screen already carries it when it goes into the
  // window.
  std::shared_ptr<keyvant::ViewController> showInitialScreen(bool hideButtons = false) {
    auto screen = scene<keyvant::ViewController>("ViewController");
    screen->hideButtons = hideButtons;
    showRoot(screen);
    return screen;
  }
  static void forgetPushToken() {
    keyvant::KVKeyChainWrapper::removeItemForKey("DeviceToken", servicestest::kConfiguration.bundleService(),
                                                 servicestest::kConfiguration.extnGroup());
  }
  // A missing label and a label without text both read as "", which is why a row without a title
  // can be compared through value_or("").
  static std::string textOf(const std::shared_ptr<ui::Label>& label) {
    return label && label->text() ? *label->text() : "";
  }
  // Null both when nothing is presented and when something other than the pop-up is, so one check
  // on the result covers both.
  std::shared_ptr<keyvant::PVPopUpAlertController> popUp() const {
    return std::dynamic_pointer_cast<keyvant::PVPopUpAlertController>(presentedOverRoot());
  }
};

enum class Push { tokenStored, registeredWithoutToken, neverRegistered };

// The pop-up fields count only when signInPresented is false; the test returns before reading them
// otherwise.
struct SignInCase {
  const char* name;
  Push push;
  bool signInPresented;
  std::optional<std::string> popUpTitle;
  std::string popUpMessage;
  std::string primaryButton;
  bool hasSecondButton;
};

class SignInTapTable : public InitialScreenTest, public ::testing::WithParamInterface<SignInCase> {};

TEST_P(SignInTapTable, SignsInOnlyWithAPushToken) {
  const auto& row = GetParam();
  // A tokenStored row changes nothing here and relies on the state the fixture starts with.
  if (row.push != Push::tokenStored) {
    // The system's answer to a registration stores a token; the user then turned pushes off.
    if (row.push == Push::registeredWithoutToken) {
      // The token must arrive before forgetPushToken runs; in the other order it would still be
      // stored at the tap, and the row would no longer differ from tokenStored.
      installApp();
      ui::Application::shared().handleDeviceToken(platform::dataFromString("token"));
    }
    forgetPushToken();
  }
  const auto screen = showInitialScreen();

  ASSERT_TRUE(driver.tap(ViewQuery::title("Sign in")));
  // The presentation may come some time after the tap, so the test pumps until something is there;
  // the assertion below then reports a wait that ended with nothing.
  pumpUntil([this] { return presentedOverRoot() != nullptr; });

  const auto presented = presentedOverRoot();
  ASSERT_TRUE(presented);
  if (row.signInPresented) {
    EXPECT_EQ(presented->storyboardIdentifier(), kSignInScene);
    // Having authorization options on record shows that the sign-in path also asked for
    // notification permission; the pop-up rows expect none.
    EXPECT_TRUE(platform::notifications::UserNotificationCenter::current().requestedAuthorizationOptions());
    return;
  }
  EXPECT_FALSE(platform::notifications::UserNotificationCenter::current().requestedAuthorizationOptions())
      << "no sign-in starts";
  const auto shown = popUp();
  ASSERT_TRUE(shown);
  EXPECT_EQ(textOf(shown->labelTitle.lock()), row.popUpTitle.value_or(""));
  EXPECT_EQ(textOf(shown->labelSubtitle.lock()), row.popUpMessage);
  EXPECT_EQ(shown->button1.lock()->title(), row.primaryButton);
  EXPECT_EQ(!shown->button2.lock()->isHidden(), row.hasSecondButton);
}

// The last argument turns each row's name into the test's suffix, so names must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    InitialScreen, SignInTapTable,
    ::testing::Values(SignInCase{"TokenStored", Push::tokenStored, true, std::nullopt, "", "", false},
                      SignInCase{"RegisteredWithoutToken", Push::registeredWithoutToken, false,
                                 std::string("Push Notifications Disabled"),
                                 "Please enable push notifications from Settings app", "Settings", true},
                      SignInCase{"NeverRegistered", Push::neverRegistered, false, std::nullopt,
                                 "Keyvant uses Push notifications to enhance your Kelo account's security",
                                 "OK", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InitialScreenTest, PushesTurnedOffLeadToTheAppsSettingsPage) {
  // The same state as the RegisteredWithoutToken row: a token came in and was then removed, which
  // gives the pop-up with the Settings button.
  installApp();
  ui::Application::shared().handleDeviceToken(platform::dataFromString("token"));
  forgetPushToken();
  showInitialScreen();
  ASSERT_TRUE(driver.tap(ViewQuery::title("Sign in")));
  ASSERT_TRUE(popUp());

  ASSERT_TRUE(driver.tap(ViewQuery::title("Settings")));
  pumpUntil([] { return !ui::Application::shared().openedURLs().empty(); });

  // The count is asserted first because front() on an empty list would be undefined behaviour.
  ASSERT_EQ(ui::Application::shared().openedURLs().size(), 1u);
  EXPECT_EQ(ui::Application::shared().openedURLs().front().absoluteString(),
            ui::Application::kOpenSettingsURLString);
  EXPECT_FALSE(presentedOverRoot());
}

TEST_F(InitialScreenTest, ReachedFromTheSettingsItShowsNeitherButton) {
  // Each round shows a new screen, so the second does not inherit the first one's button state.
  for (const bool hide : {false, true}) {
    const auto screen = showInitialScreen(hide);
    EXPECT_EQ(screen->loginButton()->isHidden(), hide);
    EXPECT_EQ(screen->guestButton()->isHidden(), hide);
  }
}

TEST_F(InitialScreenTest, AGuestGetsTheGuestShellNowAndOnTheNextLaunch) {
  showInitialScreen();
  ASSERT_TRUE(driver.tap(ViewQuery::title("Continue as guest")));

  const auto shell = waitForRoot<keyvant::PVGuestTabBarController>();
  ASSERT_TRUE(shell);
  // Indices start at zero, so the shell opens on its second tab.
  EXPECT_EQ(shell->selectedIndex(), 1u);
  // The stored flag is how this test covers the next launch.
  EXPECT_TRUE(platform::UserDefaults::standard().boolForKey("isGuestUser"));
  // The shell has to replace the root inside the existing window, not arrive in a new one.
  EXPECT_EQ(ui::Application::shared().keyWindow(), appWindow);
}

// The keyboard bar's next button.

class RecordingNextDelegate : public keyvant::PVNextButtonDelegate {
 public:
  void nextButtonClicked() override { ++taps; }
  int taps = 0;
};

class NextButtonTest : public ShellsFixture {
 protected:
  NextButtonTest() {
    auto screen = std::make_shared<ui::ViewController>();
    showRoot(screen);
    bar = keyvant::PVCustomView::make<keyvant::PVNextButtonView>(ui::Rect{0, 300, 375, 50});
    screen->view()->addSubview(bar);
  }

  std::shared_ptr<keyvant::PVNextButtonView> bar;
};

TEST_F(NextButtonTest, TheTapReachesTheDelegateWhileTheButtonIsEnabled) {
  ASSERT_TRUE(bar->buttonNext());
  // Named by its title until a form renames it.
  EXPECT_TRUE(driver.tap(ViewQuery::title("Next"))) << "no delegate: nothing happens";

  const auto delegate = std::make_shared<RecordingNextDelegate>();
  bar->delegate = delegate;
  EXPECT_TRUE(driver.tap(ViewQuery::title("Next")));
  EXPECT_EQ(delegate->taps, 1);

  // While disabled, the button refuses the tap and the count stays at 1; once enabled again, the
  // same delegate hears the next one and it reaches 2.
  bar->setEnabled(false);
  EXPECT_FALSE(driver.tap(ViewQuery::title("Next")));
  EXPECT_EQ(delegate->taps, 1);

  bar->setEnabled(true);
  EXPECT_TRUE(driver.tap(ViewQuery::title("Next")));
  EXPECT_EQ(delegate->taps, 2);
}

}  // namespace
}  // namespace shellstest
