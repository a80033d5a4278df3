/*
 * Checks what home draws from the stored account records and what its buttons, rows and sheets set
 * off. Most tests sign accounts in, call showHome() so that the launch sync is over, change a
 * record or the local server, act, and settle() before reading outlets, toasts and recorded
 * events. The order matters, since the sync writes the same records that the tests edit. Cards,
 * account strip, photos and coach marks each have tests of their own, and the last group replaces
 * the shared analytics to follow the consent question.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/AnalyticsFacade.h"
#include "app/MultiUserUtil/MFAPolicy.h"
#include "app/MultiUserUtil/PVDevice.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVAuthHomeAccountsController.h"
#include "app/PVEditMFAViewController.h"
#include "app/PVEnvironment.h"
#include "app/PVPWPrefController.h"
#include "app/PVLoginSafariViewController.h"
#include "app/PVPopUpAlertController.h"
#include "app/PVTOTPViewController.h"
#include "app/PVUIUtil.h"
#include "app/SlideInPresentationManager.h"
#include "localkelo/accounts/AccountsReplies.h"
#include "localkelo/accounts/DeviceState.h"
#include "platform/auth/OwnerCheckPrompt.h"
#include "platform/device/DeviceProfile.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/passgate/KPassgate.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/ScreenRenderer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StoryboardRegistry.h"
#include "search_ui/SearchQueryViewController.h"
#include "tests/app/home/HomeFixture.h"
#include "tests/support/TestImages.h"

namespace hometest {
namespace {

namespace ui = platform::ui;
using keyvant::PVUser;

// The outlet must still hold its label, for the pointer is used unchecked. A label without text
// reads as "".
std::string textOf(const std::weak_ptr<ui::Label>& outlet) { return outlet.lock()->text().value_or(""); }

// The bytes an image view shows; empty for the placeholder or nothing.
std::string photoOf(const std::weak_ptr<ui::ImageView>& outlet) {
  const auto image = outlet.lock()->image();
  return image ? platform::stringFromData(image->data()) : "";
}

// Recognizes the placeholder by its image name, which photoOf() cannot do: that returns "" for the
// placeholder and for no image alike.
bool showsAvatar(const std::weak_ptr<ui::ImageView>& outlet) {
  const auto image = outlet.lock()->image();
  return image && image->name() == "avatar";
}

// The account records home draws its cards from.
struct HomeCardCase {
  // The defaults describe a primary phone in mode 0 with SMS allowed and neither passphrase nor
  // backup number, so a row lists just what differs. The fields from card on are the expected
  // drawing. An empty primary removes the device record, which is not the same input as false,
  // though both lead to the secondary card.
  std::string name;
  std::int64_t modePref = 0;
  bool isRecovery = false;
  // Absent: no device record.
  std::optional<bool> primary = true;
  bool passwordless = false;
  bool biometric = false;
  bool smsAllowed = true;
  bool backupNumber = false;
  bool passphrase = false;
  bool restricted = false;
  // What home draws.
  std::string card;
  bool banner = false;
  std::size_t rows = 3;
  bool scan = false;
};

class HomeCardTest : public HomeFixture, public ::testing::WithParamInterface<HomeCardCase> {};

// Joins the names of all visible cards with "+", so two cards left showing together give, for
// example, "noMFA+primary" and fail the comparison. Looking up the expected card alone would miss
// that.
std::string shownCard(const keyvant::PVAuthHomeViewController& home) {
  std::string card;
  for (const auto& [name, outlet] :
       {std::pair{"noMFA", home.viewNoMFA}, std::pair{"recovery", home.viewRecovery},
        std::pair{"primary", home.viewMFA}, std::pair{"secondary", home.viewSecondary}}) {
    if (shows(outlet)) card += (card.empty() ? "" : "+") + std::string(name);
  }
  return card;
}

TEST_P(HomeCardTest, TheAccountRecordChoosesTheCardAndItsBanners) {
  const auto& row = GetParam();
  signInAccount("1001", {.mfa = true, .primary = true});
  ASSERT_TRUE(showHome());
  // Sets each field that the row describes, including the false ones, so nothing from the sign-in
  // or the launch sync leaks into the result. The device and policy records must exist already,
  // because they are written through their pointers; the sign-in provides them.
  redrawWith("1001", [&row](PVUser& user) {
    user.modePref = row.modePref;
    user.isRecovery = row.isRecovery;
    if (row.primary) {
      user.device->isPrimary = *row.primary;
    } else {
      user.device.reset();
    }
    user.isPasswordless = row.passwordless;
    user.isBiometric = row.biometric;
    user.mfaPolicy->isSMSAllowed = row.smsAllowed;
    user.hasBackupNumber = row.backupNumber;
    user.hasPassphrase = row.passphrase;
    user.isRestrictSigninEnabled = row.restricted;
  });
  EXPECT_EQ(shownCard(*home), row.card);
  EXPECT_EQ(shows(home->viewBannerRecovery), row.banner);
  EXPECT_EQ(home->arrayRows.size(), row.rows);
  EXPECT_EQ(home->thisUser->kuid, "1001");
  // The offline sign-in goes with the two MFA cards. On the noMFA and recovery cards it must be
  // hidden and not just left as the previous drawing had it.
  EXPECT_EQ(shows(home->buttonOfflineSignin), row.card == "primary" || row.card == "secondary");
  // The two cards have separate scan buttons, so the outlet is chosen by the expected card. On the
  // other two cards neither is looked at.
  const auto scanButton = row.card == "primary" ? home->buttonSigninPref : home->buttonSecondaryScanQR;
  if (row.card == "primary" || row.card == "secondary") {
    EXPECT_EQ(shows(scanButton), row.scan);
    if (row.scan) {
      EXPECT_EQ(scanButton.lock()->title(), "Scan");
    }
    EXPECT_EQ(home->buttonOfflineSignin.lock()->title(),
              row.modePref == 2 ? "Generate a code" : "Approve a sign-in offline");
    const auto kind = row.card == "primary" ? home->labelPasswordless : home->labelSecondaryPasswordPref;
    EXPECT_EQ(textOf(kind), row.passwordless ? "Passwordless" : "With password");
    const auto biometry = row.card == "primary" ? home->labelBiometric : home->labelSecondaryBiometric;
    // The kind of biometry depends on the device, so just the ending is compared: the label ends
    // in " off" exactly when the record has biometrics turned off.
    EXPECT_EQ(textOf(biometry).ends_with(" off"), !row.biometric) << textOf(biometry);
    EXPECT_EQ(shows(home->buttonEdit), row.card == "primary");
  }
  if (row.card == "primary") {
    EXPECT_EQ(shows(home->viewRestrictSignin), row.restricted);
  }
  if (row.card == "primary" || row.card == "secondary") {
    // The card's heading as the screen shows it, which says this phone's role.
    const auto screen = ui::ScreenRenderer::renderKeyWindow();
    // The closing quote and line break are part of the searched text. Without them "Multi-factor
    // authentication" would also be found inside the secondary heading, and a wrong role would
    // pass.
    EXPECT_NE(screen.find(row.card == "primary" ? "Label \"Multi-factor authentication\"\n"
                                                : "Label \"Multi-factor authentication (SECONDARY)\"\n"),
              std::string::npos)
        << screen;
  }
  if (row.card == "recovery") {
    EXPECT_EQ(shows(home->imageRecovery_biometric), row.biometric);
    EXPECT_EQ(textOf(home->labelRecovery_pref),
              keyvant::PVUserHandler::shared()->getCurrentUser()->modeDetails());
  }
}

// Mode -1 or 3 gives the noMFA card with two rows, even when recovery is pending; after that
// recovery goes before the phone's role. In these rows the primary shows the banner when SMS is
// allowed and there is neither number nor passphrase. The secondary shows it without a passphrase,
// and with one when SMS is allowed but no number is stored: "SecondaryPassphraseNoSMS" has no
// number and still no banner. Scan appears for mode 1 on both MFA cards.
INSTANTIATE_TEST_SUITE_P(
    Records, HomeCardTest,
    ::testing::Values(
        HomeCardCase{
            .name = "NoModeBeforeRecovery", .modePref = -1, .isRecovery = true, .card = "noMFA", .rows = 2},
        HomeCardCase{.name = "ModeOutsideTheRange", .modePref = 3, .card = "noMFA", .rows = 2},
        HomeCardCase{.name = "RecoveryOnThePrimary", .isRecovery = true, .card = "recovery"},
        HomeCardCase{
            .name = "RecoveryWithBiometrics", .isRecovery = true, .biometric = true, .card = "recovery"},
        HomeCardCase{.name = "PrimaryWithoutRecovery", .card = "primary", .banner = true},
        HomeCardCase{.name = "PrimaryWithPassphrase", .passphrase = true, .card = "primary"},
        HomeCardCase{.name = "PrimaryWithoutSMS", .smsAllowed = false, .card = "primary"},
        HomeCardCase{.name = "PrimaryRestrictedQR",
                     .modePref = 1,
                     .biometric = true,
                     .restricted = true,
                     .card = "primary",
                     .banner = true,
                     .scan = true},
        HomeCardCase{.name = "PrimaryTOTPPasswordless",
                     .modePref = 2,
                     .passwordless = true,
                     .backupNumber = true,
                     .card = "primary"},
        HomeCardCase{.name = "SecondaryWithoutPassphrase",
                     .primary = false,
                     .backupNumber = true,
                     .card = "secondary",
                     .banner = true},
        HomeCardCase{.name = "SecondaryPassphraseAndNumber",
                     .primary = false,
                     .backupNumber = true,
                     .passphrase = true,
                     .card = "secondary"},
        HomeCardCase{.name = "SecondaryPassphraseNoNumberSMS",
                     .primary = false,
                     .passphrase = true,
                     .card = "secondary",
                     .banner = true},
        HomeCardCase{.name = "SecondaryPassphraseNoSMS",
                     .primary = false,
                     .smsAllowed = false,
                     .passphrase = true,
                     .card = "secondary"},
        HomeCardCase{.name = "NoDeviceRecordQR",
                     .modePref = 1,
                     .primary = std::nullopt,
                     .card = "secondary",
                     .banner = true,
                     .scan = true}),
    [](const ::testing::TestParamInfo<HomeCardCase>& info) { return info.param.name; });

class HomeScreenTest : public HomeFixture {};

// Draws the same card twice, first without and then with biometrics. The first drawing must hide
// the icon in a way the second can undo; a view taken out of the hierarchy would release the weak
// outlet and could not return.
TEST_F(HomeScreenTest, TheRecoveryBiometryIconFollowsEachAccountItDraws) {
  signInAccount("1001", {.mfa = true, .primary = true});
  ASSERT_TRUE(showHome());
  redrawWith("1001", [](PVUser& user) {
    user.isRecovery = true;
    user.isBiometric = false;
  });
  EXPECT_FALSE(shows(home->imageRecovery_biometric));
  redrawWith("1001", [](PVUser& user) { user.isBiometric = true; });
  EXPECT_TRUE(shows(home->imageRecovery_biometric)) << "hidden for good by the account drawn before";
}

TEST_F(HomeScreenTest, AnUpdateHomePostRedrawsFromTheStoredAccount) {
  signInAccount("1001", {.mfa = true, .primary = true});
  ASSERT_TRUE(showHome());
  // The edit changes the store alone, which the next check confirms: the noMFA card is still
  // hidden. What follows can therefore come only from the post.
  editAccount("1001", [](PVUser& user) { user.modePref = -1; });
  EXPECT_FALSE(shows(home->viewNoMFA));
  // There is no settle() afterwards, so the redraw has to happen inside the post itself. The row
  // count of 2 shows that the table's rows are rebuilt along with the card.
  platform::NotificationCenter::defaultCenter().post("updateHome");
  EXPECT_TRUE(shows(home->viewNoMFA));
  EXPECT_EQ(home->arrayRows.size(), 2u);
}

TEST_F(HomeScreenTest, TheDevicesFlagWinsAndItsScreenOpensHalfASecondLater) {
  signInAccount("1001", {.mfa = true, .primary = true});
  auto& defaults = platform::UserDefaults::standard();
  defaults.set(true, "showDevices");
  defaults.set(true, "showSessions");
  // A plain view controller stands in for the devices screen, so the test depends on the segue and
  // its timing and not on what that screen loads.
  ui::StoryboardRegistry::shared().registerScene("Main", "HomeTestDevices", [](const ui::Storyboard&) {
    return std::make_shared<ui::ViewController>();
  });
  ui::StoryboardRegistry::shared().registerSegue("Main", "PVAuthHomeViewController",
                                                 "PVDevicesViewController", "HomeTestDevices");
  ASSERT_TRUE(showHome());
  // Both flags were set, but home uses up one at a time: the devices flag is cleared when it is
  // taken, and the sessions flag stays stored for a later appearance.
  EXPECT_FALSE(defaults.boolForKey("showDevices"));
  EXPECT_TRUE(defaults.boolForKey("showSessions")) << "kept for the next home";
  const auto stack = home->navigationController();
  // The push is delayed, so home is still on top although showHome() has settled. Moving the clock
  // by 500 ms makes it due.
  EXPECT_EQ(stack->topViewController(), home) << "not before half a second";
  advance(std::chrono::milliseconds(500));
  settle();
  EXPECT_NE(stack->topViewController(), home);
}

TEST_F(HomeScreenTest, AFailedPullToRefreshEndsTheIndicatorAndSaysWhy) {
  signInAccount("1001", {.mfa = true, .primary = true});
  ASSERT_TRUE(showHome());
  // The failure is set up from the launch sync's recorded requests, so method and path match
  // whatever home really sent. That works only after showHome(), which also needs the sync to
  // succeed first.
  for (const auto& request : kelo.accounts().requests()) {
    if (request.path.ends_with("/launchsync")) failOnServer(request.method, request.path, 500, "Try later");
  }
  const auto refresh = home->scrollViewHome.lock()->refreshControl();
  ASSERT_TRUE(refresh);
  // The pull is imitated in two steps: the control starts turning by itself, then home's handler
  // runs. Home has to end the indicator on failure too, or it would turn on.
  refresh->beginRefreshing();
  home->handleRefreshControl();
  settle();
  EXPECT_FALSE(refresh->isRefreshing());
  EXPECT_FALSE(toastTexts().empty());
}

TEST_F(HomeScreenTest, MakeSecondaryEndsTheSetUpAndRedrawsAfterTheSync) {
  signInAccount("1001", {.mfa = true, .primary = true});
  ASSERT_TRUE(showHome());
  // The unfinished set-up is written at the server and fetched by a refresh, so home reaches the
  // recovery card through the sync and not by an edit of the local record.
  auto security = server().deviceState().security("1001");
  security.setupCompleted = false;
  server().deviceState().setSecurity("1001", security);
  home->handleRefreshControl();
  settle();
  ASSERT_TRUE(shows(home->viewRecovery));

  home->makeSecondary();
  settle();
  // The server's flag shows that the request arrived, and the missing recovery card shows that
  // home synced and redrew afterwards. One without the other would leave screen and server apart.
  EXPECT_TRUE(server().deviceState().security("1001").setupCompleted);
  EXPECT_FALSE(shows(home->viewRecovery));
  EXPECT_TRUE(toastShows("Success"));
  const auto overlay = keyvant::PVUIUtil::shared()->loadingView();
  // Passes when no overlay was ever created as well as when it was taken down, because
  // loadingView() may be empty.
  EXPECT_TRUE(!overlay || !overlay->superview());
  EXPECT_EQ(events->events.back(), 36);
}

TEST_F(HomeScreenTest, AFailedSyncAfterMakeSecondaryRemovesTheOverlayAndSaysWhy) {
  signInAccount("1001", {.mfa = true, .primary = true});
  ASSERT_TRUE(showHome());
  // Only the sync is made to fail, so the mode update before it still succeeds. That is why two
  // toasts are expected, "Success" and then the sync's error.
  for (const auto& request : kelo.accounts().requests()) {
    if (request.path.ends_with("/launchsync")) failOnServer(request.method, request.path, 500, "Try later");
  }
  home->makeSecondary();
  settle();
  EXPECT_TRUE(toastShows("Success"));
  EXPECT_EQ(toastTexts().size(), 2u) << "and the sync's error";
  const auto overlay = keyvant::PVUIUtil::shared()->loadingView();
  EXPECT_TRUE(!overlay || !overlay->superview()) << "not left up for good";
}

TEST_F(HomeScreenTest, MakeSecondaryShowsTheServersRefusal) {
  signInAccount("1001", {.mfa = true, .primary = true});
  ASSERT_TRUE(showHome());
  // The path contains this phone's device token, so the refusal hits the mode update alone and the
  // rest of the server goes on answering.
  failOnServer("PUT", signouttest::kSelf + "/device/" + deviceTokenOf("1001") + "/modeupdate", 400,
               "Not now");
  home->makeSecondary();
  settle();
  // A refused update is told in an alert that home presents, with the server's own words, and not
  // in a toast. The overlay has to be down as well, or it would lie over the screen.
  const auto alert = std::dynamic_pointer_cast<ui::AlertController>(home->presentedViewController());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->message(), "Not now");
  EXPECT_FALSE(toastShows("Success"));
  const auto overlay = keyvant::PVUIUtil::shared()->loadingView();
  EXPECT_TRUE(!overlay || !overlay->superview());
}

// The own-code sheet from home: after the owner check where the account asks for one.
struct OwnCodeCase {
  // An empty answer means that no prompt is expected, and the test does not wait for one. sheet
  // tells whether the code sheet opens in the end.
  std::string name;
  bool biometric;
  std::optional<platform::device::OwnerCheckAnswer> answer;
  bool sheet;
};

class HomeOwnCodeTest : public HomeFixture, public ::testing::WithParamInterface<OwnCodeCase> {};

TEST_P(HomeOwnCodeTest, TheSheetOpensAsABottomSheetForTheCurrentAccount) {
  const auto& row = GetParam();
  signInAccount("1001", {.mfa = true, .primary = true});
  ASSERT_TRUE(showHome());
  editAccount("1001", [&row](PVUser& user) { user.isBiometric = row.biometric; });
  // With no preset answer the prompt stays open until answer() is called, which lets the test see
  // it showing before it replies for the owner.
  platform::device::DeviceProfile::update(
      [](platform::device::DeviceSettings& settings) { settings.ownerCheckAnswer.reset(); });
  events->events.clear();
  home->problemSigning();
  if (row.answer) {
    ASSERT_TRUE(pumpUntil([] { return platform::auth::OwnerCheckPrompt::shared().isShowing(); }));
    ASSERT_TRUE(platform::auth::OwnerCheckPrompt::shared().answer(*row.answer));
  }
  settle();
  // The event is recorded when the sheet is asked for, before the owner answers, so the cancelled
  // row has it too.
  EXPECT_EQ(events->events, (std::vector<int>{38}));
  const auto sheet = std::dynamic_pointer_cast<keyvant::PVTOTPViewController>(
      shell->presentedViewController() ? shell->presentedViewController() : home->presentedViewController());
  ASSERT_EQ(sheet != nullptr, row.sheet);
  // The flag records a check that was really passed. It stays false when the account asks for
  // none, although the sheet opens, and when the owner cancels.
  EXPECT_EQ(home->didVerifyBiometric, row.sheet && row.biometric);
  if (!sheet) return;
  // An empty otherUser marks the sheet as the current account's. Home is its scan delegate, so a
  // code scanned from the sheet comes back to home, and home's transitioning delegate together
  // with the custom style makes it slide in as a bottom sheet.
  EXPECT_FALSE(sheet->otherUser);
  EXPECT_EQ(sheet->scanQRDelegate.lock(), home);
  EXPECT_EQ(sheet->transitioningDelegate(), home->slideInTransitioningDelegate());
  EXPECT_EQ(sheet->modalPresentationStyle(), ui::ModalPresentationStyle::custom);
}

INSTANTIATE_TEST_SUITE_P(
    Checks, HomeOwnCodeTest,
    ::testing::Values(OwnCodeCase{"WithoutBiometrics", false, std::nullopt, true},
                      OwnCodeCase{"OwnerPasses", true, platform::device::OwnerCheckAnswer::allow, true},
                      OwnCodeCase{"OwnerCancels", true, platform::device::OwnerCheckAnswer::cancel, false}),
    [](const ::testing::TestParamInfo<OwnCodeCase>& info) { return info.param.name; });

TEST_F(HomeScreenTest, PasswordlessOpensTheSetUpForAModeAndThePromptWithout) {
  signInAccount("1001", {.mfa = true, .primary = true});
  ASSERT_TRUE(showHome());
  for (const std::int64_t modePref : {-1, 3, 0, 2}) {
    // The mode is written straight into the record home holds, without a redraw, so
    // enablePasswordless() must read it at the moment of the call. 0 and 2 open the editor; -1 and
    // 3, on either side of the range, open the prompt.
    home->thisUser->modePref = modePref;
    home->enablePasswordless();
    settle();
    const auto stack = std::dynamic_pointer_cast<ui::NavigationController>(
        shell->presentedViewController() ? shell->presentedViewController() : home->presentedViewController());
    ASSERT_TRUE(stack && !stack->viewControllers().empty()) << modePref;
    const auto& first = stack->viewControllers().front();
    if (modePref == 0 || modePref == 2) {
      const auto edit = std::dynamic_pointer_cast<keyvant::PVEditMFAViewController>(first);
      ASSERT_TRUE(edit) << modePref;
      EXPECT_TRUE(edit->showClose);
      EXPECT_TRUE(edit->editMode);
    } else {
      const auto prompt = std::dynamic_pointer_cast<keyvant::PVPWPrefController>(first);
      ASSERT_TRUE(prompt) << modePref;
      EXPECT_TRUE(prompt->hideSkipOption);
    }
    // The stack has to be gone before the next mode is tried, otherwise the lookup above would
    // find the old one again.
    stack->presentingViewController()->dismiss(false);
    settle();
  }
}

TEST_F(HomeScreenTest, TheDrawerOpensFullScreenAndItsSwitchRedrawsHome) {
  signInAccount("1001", {.mfa = true, .primary = true});
  // Without MFA here and at the server alike, so that home's redraw when it is back in sight agrees.
  signInAccount("2002", {}, false);
  ASSERT_TRUE(showHome());
  ASSERT_TRUE(shows(home->viewMFA));
  // Drops what the launch recorded, so the comparison below sees the drawer's event alone.
  events->events.clear();
  home->showMultiAccounts();
  settle();
  const auto stack = std::dynamic_pointer_cast<ui::NavigationController>(
      shell->presentedViewController() ? shell->presentedViewController() : home->presentedViewController());
  ASSERT_TRUE(stack && !stack->viewControllers().empty());
  EXPECT_EQ(stack->modalPresentationStyle(), ui::ModalPresentationStyle::fullScreen);
  EXPECT_EQ(events->events, std::vector<int>{43});
  const auto drawer =
      std::dynamic_pointer_cast<keyvant::PVAuthHomeAccountsController>(stack->viewControllers().front());
  ASSERT_TRUE(drawer);
  // Home has several base classes, so its address as a SwitchAccountDelegate can differ from its
  // own. The cast makes both sides pointers to the same base before they are compared.
  EXPECT_EQ(drawer->delegate.lock().get(), static_cast<keyvant::SwitchAccountDelegate*>(home.get()));

  // Choosing an account does not switch yet: the drawer first shows a pop-up, and its button1
  // confirms. Then home must have the other record, another card and no drawer over it.
  drawer->changeCurrentAccount(keyvant::PVUserHandler::shared()->getUser("2002"));
  settle();
  const auto popUp =
      std::dynamic_pointer_cast<keyvant::PVPopUpAlertController>(drawer->presentedViewController());
  ASSERT_TRUE(popUp);
  ASSERT_TRUE(screen.tap(popUp->button1.lock()));
  settle();
  EXPECT_EQ(home->thisUser->kuid, "2002");
  EXPECT_TRUE(shows(home->viewNoMFA)) << "redrawn on the other account's card";
  EXPECT_FALSE(shows(home->viewMFA));
  EXPECT_FALSE(shell->presentedViewController() || home->presentedViewController()) << "the drawer closed";
}

// The offline sign-in belongs to the MFA cards: a switch to an account without MFA takes it away,
// and a switch back brings it again.
TEST_F(HomeScreenTest, TheOfflineSignInGoesWithTheMFACardOnADrawerSwitch) {
  signInAccount("1001", {.mfa = true, .primary = true});
  signInAccount("2002", {}, false);
  ASSERT_TRUE(showHome());
  // Searches the rendered window and not an outlet, so it finds the title wherever it is drawn,
  // even if the button sits outside the card that was hidden.
  const auto offlineShown = [] {
    return ui::ScreenRenderer::renderKeyWindow().find("\"Approve a sign-in offline\"") != std::string::npos;
  };
  ASSERT_TRUE(offlineShown()) << ui::ScreenRenderer::renderKeyWindow();
  // Goes the whole way a person does: strip, tick in the named row, OK. A failed ASSERT inside the
  // lambda leaves the lambda alone, so the caller checks the current kuid after each switch before
  // it trusts the screen.
  const auto switchTo = [&](const std::string& name) {
    ASSERT_TRUE(screen.tap(ui::ViewQuery::any("viewMultiAccount")));
    settle();
    const auto ticked = screen.tapInRow(ui::ViewQuery::any("buttonTick"), name);
    ASSERT_TRUE(ticked) << ticked.failureReason() << ui::ScreenRenderer::renderKeyWindow();
    ASSERT_TRUE(screen.tap(ui::ViewQuery::title("OK")));
    settle();
  };

  switchTo("Name 2002");
  ASSERT_EQ(home->thisUser->kuid, "2002");
  EXPECT_TRUE(shows(home->viewNoMFA));
  EXPECT_FALSE(offlineShown()) << ui::ScreenRenderer::renderKeyWindow();
  EXPECT_FALSE(shows(home->buttonOfflineSignin));

  // The way back matters as much: hiding the button for the account without MFA must not keep it
  // from being shown again for "1001".
  switchTo("Name 1001");
  ASSERT_EQ(home->thisUser->kuid, "1001");
  EXPECT_TRUE(offlineShown()) << ui::ScreenRenderer::renderKeyWindow();
}

TEST_F(HomeScreenTest, ShortcutRowsRecordTheirEventsExceptBackupCodes) {
  signInAccount("1001", {.mfa = true, .primary = true});
  ASSERT_TRUE(showHome());
  ASSERT_EQ(home->arrayRows.size(), 3u);
  const auto table = home->tableAuth.lock();
  const auto stack = home->navigationController();
  // Listed in row order, since the loop uses the row number as the index for both the scene and
  // the event.
  const char* const scenes[] = {"PVDevicesViewController", "PVSessionsViewController", "PVBackupCodeViewController"};
  for (int row = 0; row < 3; ++row) {
    events->events.clear();
    home->didSelectRow(*table, {0, row});
    EXPECT_EQ(events->events, row == 0 ? std::vector<int>{35} : row == 1 ? std::vector<int>{34} : std::vector<int>{})
        << row;
    // Stops the test if nothing was pushed; the identifier read next would otherwise be home's
    // own.
    ASSERT_NE(stack->topViewController(), home) << row;
    EXPECT_EQ(stack->topViewController()->storyboardIdentifier(), scenes[row]);
    // Returns to home without animation, so the following row starts from the same stack and its
    // push can be told apart.
    stack->popToRootViewController(false);
    settle();
  }
  EXPECT_DOUBLE_EQ(home->heightForRow(*table, {0, 0}), 84);
}

// The account strip, for one to five accounts and the current one at any stored place.
struct StripCase {
  // current is a zero-based place in sign-in order. second is the strip's second picture, and an
  // empty count means that the number label is hidden.
  std::string name;
  int accounts;
  int current;
  bool strip;
  bool second;
  std::optional<std::string> count;
};

class HomeStripTest : public HomeFixture, public ::testing::WithParamInterface<StripCase> {};

TEST_P(HomeStripTest, TheOtherAccountsFollowInStoredOrder) {
  const auto& row = GetParam();
  std::vector<std::string> kuids;
  for (int index = 0; index < row.accounts; ++index) {
    const auto kuid = std::to_string(1001 + index);
    kuids.push_back(kuid);
    signInAccount(kuid, {.mfa = true, .primary = true}, index == row.current);
    // The index goes into the picture, so equal bytes mean the same account and a swapped picture
    // is noticed. The photos are stored before home is shown, which is why no request for one is
    // expected at the end.
    editAccount(kuid, [index](PVUser& user) {
      user.photoData =
          platform::dataFromString(testsupport::pngImage(2, 2, static_cast<unsigned char>(index)));
    });
  }
  ASSERT_TRUE(showHome());
  // The expected order is the current account first and the rest as stored. With five accounts and
  // current 2, "1003" leads, followed by "1001", "1002", "1004" and "1005".
  std::vector<std::string> others = kuids;
  others.erase(others.begin() + row.current);
  ASSERT_EQ(home->allUsersArr.size(), kuids.size());
  EXPECT_EQ(home->allUsersArr.front()->kuid, kuids[static_cast<std::size_t>(row.current)]);
  for (std::size_t index = 1; index < home->allUsersArr.size(); ++index) {
    EXPECT_EQ(home->allUsersArr[index]->kuid, others[index - 1]);
  }
  EXPECT_EQ(shows(home->viewMultiAccount), row.strip);
  const auto photoOfAccount = [](const std::string& kuid) {
    return platform::stringFromData(*keyvant::PVUserHandler::shared()->getUser(kuid)->photoData);
  };
  EXPECT_EQ(photoOf(home->imageUser), photoOfAccount(kuids[static_cast<std::size_t>(row.current)]));
  // The strip's own pictures are compared only where the strip shows; with one account there is no
  // others[0] to read.
  if (row.strip) {
    EXPECT_EQ(photoOf(home->imageMC1), photoOfAccount(others[0]));
  }
  if (row.strip) {
    EXPECT_EQ(shows(home->imageMC2), row.second);
  }
  if (row.second) {
    EXPECT_EQ(photoOf(home->imageMC2), photoOfAccount(others[1]));
  }
  if (row.strip) {
    EXPECT_EQ(shows(home->labelCount), row.count.has_value());
  }
  if (row.count) {
    EXPECT_EQ(textOf(home->labelCount), *row.count);
  }
  EXPECT_EQ(photoRequests(), 0u) << "stored photos are drawn without a request";
}

// The current account and two others have pictures, and the label counts the remainder: 4 accounts
// leave "+1", 5 leave "+2". With three or fewer nobody is left over and the label is hidden.
INSTANTIATE_TEST_SUITE_P(Accounts, HomeStripTest,
                         ::testing::Values(StripCase{"One", 1, 0, false, false, std::nullopt},
                                           StripCase{"TwoCurrentLast", 2, 1, true, false, std::nullopt},
                                           StripCase{"ThreeCurrentMiddle", 3, 1, true, true, std::nullopt},
                                           StripCase{"FourCurrentFirst", 4, 0, true, true, "+1"},
                                           StripCase{"FiveCurrentThird", 5, 2, true, true, "+2"}),
                         [](const ::testing::TestParamInfo<StripCase>& info) { return info.param.name; });

TEST_F(HomeScreenTest, AMissingPhotoIsDownloadedOnceAndKept) {
  signInAccount("1001", {.mfa = true, .primary = true});
  signInAccount("1002", {.mfa = true, .primary = true}, false);
  // One account gets a JPEG and the other a PNG, so a photo that lands with the wrong account
  // differs in its bytes.
  const auto photo = testsupport::jpegImage();
  ASSERT_TRUE(server().accounts().setPhoto("1001", platform::dataFromString(photo)));
  ASSERT_TRUE(server().accounts().setPhoto("1002", platform::dataFromString(testsupport::pngImage())));
  ASSERT_TRUE(showHome());
  const auto asked = photoRequests();
  // The launch draws home more than once, and a second drawing must join a running download
  // instead of starting another. Two accounts thus make exactly two requests.
  EXPECT_EQ(asked, 2u) << "one download per account, however often home drew meanwhile";
  EXPECT_EQ(photoOf(home->imageUser), photo);
  EXPECT_EQ(photoOf(home->imageUserSecondary), photo);
  EXPECT_EQ(photoOf(home->imageMC1), testsupport::pngImage());
  // The download ends after other changes to the record, so the photo has to be added to the
  // record as it is then. Writing back an older copy would lose what the sync had stored, which
  // the biometrics check would reveal.
  EXPECT_EQ(platform::stringFromData(*keyvant::PVUserHandler::shared()->getUser("1001")->photoData), photo);
  EXPECT_TRUE(keyvant::PVUserHandler::shared()->getUser("1001")->isBiometric)
      << "what the launch sync stored stays beside the photo";

  home->setModeSetupView();
  settle();
  EXPECT_EQ(photoRequests(), asked) << "drawn from the record";
}

TEST_F(HomeScreenTest, BytesThatAreNoImageAreNotKeptAndAskedForAgain) {
  signInAccount("1001", {.mfa = true, .primary = true});
  // The server answers successfully but with a page instead of a picture, so the reply's status
  // alone does not show that the bytes are unusable.
  ASSERT_TRUE(server().accounts().setPhoto("1001", platform::dataFromString("<html>not a photo</html>")));
  ASSERT_TRUE(showHome());
  const auto asked = photoRequests();
  // A lower bound, because with nothing kept each drawing during the launch may ask again. The
  // exact count is taken later, for one drawing: asked + 1.
  EXPECT_GE(asked, 1u);
  EXPECT_TRUE(showsAvatar(home->imageUser));
  EXPECT_FALSE(keyvant::PVUserHandler::shared()->getUser("1001")->photoData);

  home->setModeSetupView();
  settle();
  EXPECT_EQ(photoRequests(), asked + 1) << "tried again on the next render";
}

TEST_F(HomeScreenTest, ALateDownloadForAnotherAccountDoesNotDrawOverTheView) {
  signInAccount("1001", {.mfa = true, .primary = true});
  signInAccount("1002", {.mfa = true, .primary = true}, false);
  ASSERT_TRUE(showHome());
  // Set after showHome(), so the launch has not fetched this photo already. Clearing the local one
  // then forces a download for "1001", while "1002" has its photo at hand.
  ASSERT_TRUE(server().accounts().setPhoto("1001", platform::dataFromString(testsupport::pngImage(3, 3, 1))));
  editAccount("1001", [](PVUser& user) { user.photoData.reset(); });
  const auto stored = testsupport::pngImage(3, 3, 2);
  editAccount("1002", [&stored](PVUser& user) { user.photoData = platform::dataFromString(stored); });
  // Both calls aim at the same image view. The first starts a download, the second draws the
  // stored photo at once. When the download for "1001" arrives, the view already belongs to "1002"
  // and must keep its picture.
  home->fetchUserImage("1001", {home->imageMC1});
  home->fetchUserImage("1002", {home->imageMC1});
  settle();
  EXPECT_EQ(photoOf(home->imageMC1), stored);
}

TEST_F(HomeScreenTest, AddAccountStartsASignInForOneAccountAndTheChooserForSeveral) {
  signInAccount("1001", {.mfa = true, .primary = true});
  ASSERT_TRUE(showHome());
  settle();
  events->events.clear();
  ASSERT_TRUE(screen.tap(ui::ViewQuery::image("add_account_icon")));
  settle();
  // With one account the tap leads straight to a sign-in. Once there are two, the events end in
  // 43, the one showMultiAccounts() also records when it opens the drawer.
  EXPECT_EQ(events->events, (std::vector<int>{40}));
  // The sign-in and whatever it shows over itself go.
  if (home->presentedViewController()) home->dismiss(false);
  settle();

  signInAccount("1002", {.mfa = true, .primary = true}, false);
  events->events.clear();
  ASSERT_TRUE(screen.tap(ui::ViewQuery::image("add_account_icon")));
  settle();
  EXPECT_EQ(events->events, (std::vector<int>{40, 15, 43}));
  EXPECT_TRUE(home->presentedViewController());
}

// Home's header and card buttons carry no title: a person knows them by their pictures, which the
// coach marks point at.
TEST_F(HomeScreenTest, EachUntitledButtonShowsItsPictureAndOpensItsScreen) {
  signInAccount("1001", {.mfa = true, .primary = true});
  ASSERT_TRUE(showHome());
  settle();
  const auto navigation = home->navigationController();
  ASSERT_TRUE(navigation);

  // The first screen of the stack a tap on the picture presents, closed again.
  const auto opened = [this](const std::string& picture) -> std::shared_ptr<ui::ViewController> {
    if (!screen.tap(ui::ViewQuery::image(picture))) return nullptr;
    settle();
    const auto stack = presented<ui::NavigationController>();
    if (!stack || stack->viewControllers().empty()) return nullptr;
    // The stack and whatever it shows over itself go.
    home->dismiss(false);
    settle();
    return stack->viewControllers().front();
  };
  EXPECT_TRUE(std::dynamic_pointer_cast<keyvant::PVEditMFAViewController>(opened("edit_mode_icon")));
  EXPECT_TRUE(std::dynamic_pointer_cast<keyvant::PVLoginSafariViewController>(opened("add_account_icon")));

  // Search is pushed on home's own stack and not presented over it, so opened() would not find it
  // and the top of the stack is read instead.
  ASSERT_TRUE(screen.tap(ui::ViewQuery::image("search_icon-1")));
  settle();
  EXPECT_TRUE(std::dynamic_pointer_cast<searchkit::SearchQueryViewController>(navigation->topViewController()));
}

// The backup codes opened from home's shortcuts name themselves in the bar, as the row did.
TEST_F(HomeScreenTest, TheBackupCodesOpenUnderTheirRowsTitle) {
  signInAccount("1001", {.mfa = true, .primary = true});
  ASSERT_TRUE(showHome());
  ASSERT_TRUE(screen.tap(ui::ViewQuery::text("Backup codes")));
  settle();
  const auto shown = ui::ScreenRenderer::renderKeyWindow();
  EXPECT_NE(shown.find("NavigationBar \"Backup codes\""), std::string::npos) << shown;
}

// The coach marks: each queued once, its flag set when queued.
struct CoachCase {
  // preset holds the flags that are true beforehand, as if those marks had been queued in the
  // past. queued holds the titles expected now, in order.
  std::string name;
  int accounts;
  bool primary;
  std::vector<std::string> preset;
  std::vector<std::string> queued;
};

class HomeCoachMarksTest : public HomeFixture, public ::testing::WithParamInterface<CoachCase> {};

TEST_P(HomeCoachMarksTest, MarksAreQueuedInOrderOnce) {
  const auto& row = GetParam();
  for (int index = 0; index < row.accounts; ++index) {
    signInAccount(std::to_string(1001 + index), {.mfa = true, .primary = row.primary}, index == 0);
  }
  ASSERT_TRUE(showHome());
  auto& defaults = platform::UserDefaults::standard();
  // The keys have to match those home stores letter for letter, in their present spelling, or
  // clearing them would have no effect on the marks.
  const std::vector<std::string> flags = {"Coach_Home_Add_Account", "Coach_Home_MultiAccount",
                                          "Coach_Home_Edit_MFA", "Coach_Home_Saerch"};
  // The first appearance in showHome() has already set flags and filled the list. Flags, role and
  // list are put back by hand so that prepareCoachMarks() starts from the row's state alone.
  for (const auto& flag : flags) defaults.set(false, flag);
  for (const auto& flag : row.preset) defaults.set(true, flag);
  editAccount("1001", [&row](PVUser& user) { user.device->isPrimary = row.primary; });
  home->coachMarksAssetsArray.clear();
  home->prepareCoachMarks();

  std::vector<std::string> queued;
  for (const auto& mark : home->coachMarksAssetsArray) queued.push_back(mark.title);
  EXPECT_EQ(queued, row.queued);
  // Holds for the marks just queued and for the preset ones: queuing sets a flag, and none is
  // cleared.
  for (const auto& flag : flags) EXPECT_EQ(defaults.boolForKey(flag), true) << flag;
  if (!queued.empty()) {
    const auto mark = home->coachMarkAt(*home->coachMarksController, 0);
    EXPECT_EQ(mark.hintText, home->coachMarksAssetsArray.front().subTitle);
    // The sizes follow the width of home's view. At a width of 400, for instance, the body would
    // be 240 wide and the corner radius 9.6.
    EXPECT_DOUBLE_EQ(mark.bodyWidth, 0.6 * home->view()->bounds().size.width);
    EXPECT_DOUBLE_EQ(mark.cornerRadius, 0.024 * home->view()->bounds().size.width);
  }
  home->coachMarksController->stop();
  // The list is emptied, so the flags are the one thing that can stop the marks from being queued
  // again.
  home->coachMarksAssetsArray.clear();
  home->prepareCoachMarks();
  EXPECT_TRUE(home->coachMarksAssetsArray.empty()) << "none the second time";
}

// Flags of marks whose condition does not hold are set by nothing; a preset flag stands for a
// mark queued before.
INSTANTIATE_TEST_SUITE_P(Tours, HomeCoachMarksTest,
                         ::testing::Values(CoachCase{"OneAccountOnThePrimary",
                                                     1,
                                                     true,
                                                     {"Coach_Home_Add_Account", "Coach_Home_MultiAccount"},
                                                     {"Change how you sign in", "Search"}},
                                           CoachCase{"TwoAccountsOnASecondary",
                                                     2,
                                                     false,
                                                     {"Coach_Home_Edit_MFA"},
                                                     {"Add an account", "Your accounts", "Search"}},
                                           CoachCase{"SecondAccountLater",
                                                     2,
                                                     true,
                                                     {"Coach_Home_Edit_MFA", "Coach_Home_Saerch"},
                                                     {"Add an account", "Your accounts"}}),
                         [](const ::testing::TestParamInfo<CoachCase>& info) { return info.param.name; });

// Reads what showHome() itself queued, without resetting anything. Stopping the marks ends the
// tour but leaves the list filled. A single account gets neither of the two account marks.
TEST_F(HomeScreenTest, FirstAppearanceOnThePrimaryQueuesEditAndSearch) {
  signInAccount("1001", {.mfa = true, .primary = true});
  ASSERT_TRUE(showHome());
  std::vector<std::string> queued;
  for (const auto& mark : home->coachMarksAssetsArray) queued.push_back(mark.title);
  EXPECT_EQ(queued, (std::vector<std::string>{"Change how you sign in", "Search"}));
}

// The analytics SDK with a scripted consent status, recording what home asks of it.
class ConsentScriptedAnalytics : public shelltest::RecordingAnalytics {
 public:
  // Each call is kept as one line of name, user and domain, with "-" for an absent domain, so a
  // test can compare the calls and their order at once.
  int getPrivacyStatusOfUser(const std::string& user, const std::optional<std::string>& baseDomain) override {
    asked.push_back("status " + user + " " + baseDomain.value_or("-"));
    return status;
  }
  void trackLogIn(const std::string& user, const std::optional<std::string>& baseDomain) override {
    asked.push_back("trackLogIn " + user + " " + baseDomain.value_or("-"));
  }
  void setCurrentUser(const std::string& user, const std::optional<std::string>& baseDomain) override {
    asked.push_back("setCurrentUser " + user + " " + baseDomain.value_or("-"));
  }
  // Keeps the handler instead of running it, so the consent dialog counts as open until the test
  // calls dismissed.
  void setUserConsentDismissCompletionHandler(ConsentDismissHandler handler) override {
    dismissed = std::move(handler);
  }

  // With -1 home asks for consent through trackLogIn(); with 1 it calls setCurrentUser(). A test
  // changes the value before it shows home.
  int status = -1;
  std::vector<std::string> asked;
  ConsentDismissHandler dismissed;
};

TEST_F(HomeScreenTest, WithoutConsentTheLogInAsksAndTheMarksWaitForTheDialog) {
  const auto consent = std::make_shared<ConsentScriptedAnalytics>();
  // Has to be in place before showHome(), because home asks for the status during its first
  // appearance.
  keyvant::AnalyticsFacade::setShared(consent);
  signInAccount("1001", {.mfa = true, .primary = true});
  ASSERT_TRUE(showHome());
  EXPECT_EQ(consent->asked, (std::vector<std::string>{"status 1001@kelo.test kelo.test",
                                                      "trackLogIn 1001@kelo.test kelo.test"}));
  // The marks must not lie under the dialog. They are queued as soon as the handler runs, with no
  // settle() in between, and the ASSERT keeps an unset handler from being called.
  EXPECT_TRUE(home->coachMarksAssetsArray.empty());
  ASSERT_TRUE(consent->dismissed);
  consent->dismissed(0);
  EXPECT_FALSE(home->coachMarksAssetsArray.empty());
}

TEST_F(HomeScreenTest, WithConsentTheUserIsSetAndTheMarksFollowAtOnce) {
  const auto consent = std::make_shared<ConsentScriptedAnalytics>();
  consent->status = 1;
  keyvant::AnalyticsFacade::setShared(consent);
  signInAccount("1001", {.mfa = true, .primary = true});
  ASSERT_TRUE(showHome());
  EXPECT_EQ(consent->asked.back(), "setCurrentUser 1001@kelo.test kelo.test");
  EXPECT_FALSE(home->coachMarksAssetsArray.empty());
}

TEST_F(HomeScreenTest, TheDataCentreChoosesTheAnalyticsDomain) {
  signInAccount("1001");
  const auto info = platform::passgate::KPassgate::getDCLInfoForKuid("1001");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->at("location"), "us");
  EXPECT_FALSE(platform::passgate::KPassgate::getDCLInfoForKuid("9999"));
  const auto& environment = keyvant::PVEnvironment::shared();
  // The four known locations each have a domain. The lookup distinguishes upper and lower case:
  // "eu" has one, "EU" has none.
  for (const std::string location : {"us", "eu", "cn", "in"}) {
    EXPECT_TRUE(environment.analyticsBaseDomain(location)) << location;
  }
  for (const std::string location : {"EU", "au", ""})
    EXPECT_FALSE(environment.analyticsBaseDomain(location)) << location;
}

TEST_F(HomeScreenTest, TheDefaultAnalyticsKeepsTheUsersItWasHanded) {
  keyvant::AnalyticsFacade analytics;
  int dismissed = 0;
  // Counts the runs of the handler. This facade has no dialog to show, so trackLogIn() must run it
  // itself, or marks waiting for it would never come.
  analytics.setUserConsentDismissCompletionHandler([&dismissed](std::int32_t) { ++dismissed; });
  EXPECT_EQ(analytics.getPrivacyStatusOfUser("a@kelo.test", "kelo-eu.test"), -1);
  analytics.trackLogIn("a@kelo.test", "kelo-eu.test");
  EXPECT_EQ(dismissed, 1) << "no dialog: the handler runs at once";
  // Users are kept by address and domain together. The same address asked for without a domain is
  // still unknown and gives -1.
  EXPECT_NE(analytics.getPrivacyStatusOfUser("a@kelo.test", "kelo-eu.test"), -1);
  EXPECT_EQ(analytics.getPrivacyStatusOfUser("a@kelo.test"), -1) << "another domain's user";
}

}  // namespace
}  // namespace hometest
