/*
 * Drives the accounts drawer, the list of signed-in accounts presented over the app's root, and
 * checks its order, cards, account switch, code sheet and QR sign-in. Tests sign accounts in and
 * edit their stored users first, then open the drawer, so that it starts from the finished state.
 * They tap cards or call the drawer directly, and read the outcome from the presented controller,
 * the stored current account, the recorded events or the accounts server. Much of that outcome
 * arrives later, so they drain or pump the main loop before looking. The current account is listed
 * first, which decides the section a test must use.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/MultiUserUtil/PVDevice.h"
#include "app/MultiUserUtil/PVProfile.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVAuthCodeScanQRViewController.h"
#include "app/PVAuthHomeAccountsController.h"
#include "app/PVAuthHomeMFACell.h"
#include "app/PVAuthHomeNoMFACell.h"
#include "app/PVAuthHomeRecoveryCell.h"
#include "app/PVAuthHomeSecondaryCell.h"
#include "app/PVPopUpAlertController.h"
#include "app/PVTOTPViewController.h"
#include "app/PVUIUtil.h"
#include "app/ScanQRDelegate.h"
#include "app/SlideInPresentationManager.h"
#include "app/SwitchAccountDelegate.h"
#include "app/UIStoryboardExtension.h"
#include "platform/auth/OwnerCheckPrompt.h"
#include "platform/device/DeviceProfile.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/app/signout/SignOutFixture.h"

namespace accountstest {
namespace {

using keyvant::PVAuthHomeAccountsController;
using keyvant::PVUser;
using platform::ui::IndexPath;

// Takes home's place as the drawer's delegate and counts the calls, so a test can tell a switch
// that reached home once from one that reached it twice or not at all.
class DrawerRecordingHome : public keyvant::SwitchAccountDelegate {
 public:
  void didSwitchAccount(const std::shared_ptr<platform::ui::ViewController>&) override { ++switches; }
  void setUpMFAForCurrentAccount() override { ++setUps; }
  int switches = 0;
  int setUps = 0;
};

// The stored fields a test varies per account. Tests fill it by position, so the order of the
// fields matters: {1, true} is modePref 1 on a primary device, and {0, false, false, false} is an
// account with no device.
struct DrawerAccountState {
  std::int64_t modePref = 0;
  bool primary = false;
  bool recovery = false;
  // When false, signInWith removes the user's device altogether, and the value of primary is then
  // not applied.
  bool device = true;
};

// Signs accounts in with a chosen state, opens the drawer over them and finds its cards and
// pop-ups. Accounts have to be set up before openDrawer for the tests' section numbers to hold.
class DrawerTest : public signouttest::SignOutFixture {
 protected:
  // Signs the account in first and then edits the stored user, since there is nothing to edit
  // before that. The else branch writes through user.device, so it relies on signInAccount having
  // given the user one.
  void signInWith(const std::string& kuid, DrawerAccountState state, bool current = false) {
    signInAccount(kuid, {}, current);
    editAccount(kuid, [&](PVUser& user) {
      user.modePref = state.modePref;
      user.isRecovery = state.recovery;
      if (!state.device) {
        user.device = nullptr;
      } else {
        user.device->isPrimary = state.primary;
      }
    });
  }
  // The drawer presented over the window's root, on screen.
  std::shared_ptr<PVAuthHomeAccountsController> openDrawer(bool withHome = true) {
    // The storyboard scene is a navigation controller with the drawer as its first screen. The
    // stack is what gets presented, while tests work with the drawer inside it.
    const auto stack = keyvant::UIStoryboardExtension::instantiate<platform::ui::NavigationController>(
        "PVAuthHomeAccountsController_N");
    if (!stack) return nullptr;
    const auto drawer =
        std::dynamic_pointer_cast<PVAuthHomeAccountsController>(stack->viewControllers().front());
    // With withHome false the delegate stays as the storyboard left it, which is how a test gets a
    // drawer that has no home to report to.
    if (withHome) drawer->delegate = home;
    stack->setModalPresentationStyle(platform::ui::ModalPresentationStyle::fullScreen);
    // Presented without animation and then drained, so that callers can tap cards as soon as this
    // returns.
    appRoot()->present(stack, false);
    drainMain();
    return drawer;
  }
  static std::vector<std::string> kuidsOf(const std::vector<std::shared_ptr<PVUser>>& users) {
    std::vector<std::string> kuids;
    for (const auto& user : users) kuids.push_back(user->kuid);
    return kuids;
  }
  // Finds the card of one account. Accounts are laid out one to a section with a single row, so
  // the section is the account's index in allUsersArr and the row is 0.
  static std::shared_ptr<keyvant::PVAuthHomeAccountCell> card(PVAuthHomeAccountsController& drawer,
                                                              int section) {
    const auto table = drawer.tableAccounts.lock();
    table->layoutIfNeeded();
    // The row is scrolled into view before its cell is asked for, as a table keeps cells for the
    // rows on screen. The layout before gives the scroll current sizes, and the one after builds
    // the cells at the new position.
    table->scrollToRow(IndexPath{section, 0}, platform::ui::TableViewScrollPosition::top, false);
    table->layoutIfNeeded();
    return std::dynamic_pointer_cast<keyvant::PVAuthHomeAccountCell>(
        table->cellForRow(IndexPath{section, 0}));
  }
  // Null both when the drawer presents nothing and when it presents some other controller, so
  // callers assert the result before using it.
  std::shared_ptr<keyvant::PVPopUpAlertController> popUpOver(PVAuthHomeAccountsController& drawer) {
    return std::dynamic_pointer_cast<keyvant::PVPopUpAlertController>(drawer.presentedViewController());
  }
  // Sets the device-wide answer to owner checks, so it applies to whatever check comes next until
  // it is changed. DrawerQRTest clears it instead and answers the prompt by hand.
  static void ownerAnswers(platform::device::OwnerCheckAnswer answer) {
    platform::device::DeviceProfile::update(
        [answer](platform::device::DeviceSettings& settings) { settings.ownerCheckAnswer = answer; });
  }

  // Held by the fixture so that the recorder outlives the drawer's use of it and its counts can
  // still be read after the drawer has closed.
  std::shared_ptr<DrawerRecordingHome> home = std::make_shared<DrawerRecordingHome>();
};

// 3003 is signed in third but is current, so it moves to the front, and 1001, 2002 and 4004 follow
// in the order they were signed in.
TEST_F(DrawerTest, TheCurrentAccountComesFirstAndTheOthersKeepTheirStoredOrder) {
  signInWith("1001", {});
  signInWith("2002", {});
  signInWith("3003", {}, true);
  signInWith("4004", {});
  const auto drawer = openDrawer();
  ASSERT_TRUE(drawer);
  EXPECT_EQ(kuidsOf(drawer->allUsersArr), (std::vector<std::string>{"3003", "1001", "2002", "4004"}));
  const auto table = drawer->tableAccounts.lock();
  EXPECT_EQ(table->numberOfSections(), 4);
  EXPECT_EQ(table->numberOfRows(0), 1);
  ASSERT_TRUE(table->tableFooterView());
  EXPECT_EQ(table->tableFooterView()->frame().height(), 60);
  EXPECT_EQ(table->tableFooterView()->frame().width(), table->frame().width());
}

// Calls displayOrder directly with made-up users, so no account is signed in and no drawer is
// opened.
TEST_F(DrawerTest, TheOrderTableKeepsTheSavedOrderWithoutAMatchingCurrentAccount) {
  const auto user = [](const std::string& kuid) { return std::make_shared<PVUser>(kuid); };
  struct Case {
    std::vector<std::string> saved;
    std::optional<std::string> current;
    std::vector<std::string> shown;
  };
  const std::vector<Case> cases = {
      {{"a", "b", "c"}, "c", {"c", "a", "b"}},
      {{"a", "b", "c"}, "a", {"a", "b", "c"}},
      {{"a"}, "a", {"a"}},
      // No saved account is the current one: the saved order, nothing made up.
      {{"a", "b"}, "z", {"a", "b"}},
      {{"a", "b"}, std::nullopt, {"a", "b"}},
      {{}, "z", {}},
  };
  for (const auto& test : cases) {
    std::vector<std::shared_ptr<PVUser>> saved;
    for (const auto& kuid : test.saved) saved.push_back(user(kuid));
    // The current user is a new object, not one of those in saved, so a case such as a, b, c with
    // c current gives c, a, b only if accounts are matched by kuid and not by pointer.
    const auto shown =
        PVAuthHomeAccountsController::displayOrder(saved, test.current ? user(*test.current) : nullptr);
    EXPECT_EQ(kuidsOf(shown), test.shown) << test.current.value_or("none");
  }
}

// Pins which state wins when several apply. modePref -1 and 3 give the no-MFA card, even for 1001,
// which is also primary and has recovery. With the other modes tried here, primary leads to the
// MFA card, then recovery to the recovery card, and what is left, including an account without a
// device, gets the secondary card.
TEST_F(DrawerTest, EachAccountGetsTheCardOfItsState) {
  struct Case {
    const char* kuid;
    DrawerAccountState state;
    std::string identifier;
  };
  const std::vector<Case> cases = {
      {"1001", {-1, true, true}, "PVAuthHomeNoMFACell"},
      {"2002", {3, false, false}, "PVAuthHomeNoMFACell"},
      // The primary test comes before the recovery test.
      {"3003", {1, true, true}, "PVAuthHomeMFACell"},
      {"4004", {0, false, true}, "PVAuthHomeRecoveryCell"},
      {"5005", {2, false, false}, "PVAuthHomeSecondaryCell"},
      {"6006", {0, false, false, false}, "PVAuthHomeSecondaryCell"},
  };
  // The first account is made current so that the drawer's order equals the order of the table,
  // and the index of a case is also its section.
  for (std::size_t index = 0; index < cases.size(); ++index)
    signInWith(cases[index].kuid, cases[index].state, index == 0);
  const auto drawer = openDrawer();
  ASSERT_TRUE(drawer);
  for (std::size_t index = 0; index < cases.size(); ++index) {
    const auto shown = card(*drawer, static_cast<int>(index));
    ASSERT_TRUE(shown) << cases[index].kuid;
    EXPECT_EQ(shown->reuseIdentifier(), cases[index].identifier) << cases[index].kuid;
    EXPECT_EQ(shown->user()->kuid, cases[index].kuid);
    // The card reports its taps through this delegate, so a card that has no drawer set would
    // ignore its buttons.
    EXPECT_EQ(shown->delegate.lock().get(), drawer.get());
  }
}

// Closing is not a switch: the drawer goes away and home hears nothing.
TEST_F(DrawerTest, TheCloseControlClosesTheDrawer) {
  signInWith("1001", {}, true);
  ASSERT_TRUE(openDrawer());
  const auto closed = screen.tap(platform::ui::ViewQuery::identifier("buttonClose"));
  ASSERT_TRUE(closed) << closed.failureReason();
  EXPECT_TRUE(pumpUntil([&] { return !presentedOverRoot(); }));
  EXPECT_EQ(home->switches, 0);
}

// The account is already current, so there is nothing to confirm.
TEST_F(DrawerTest, TheCurrentAccountsTickShowsNoPopUp) {
  signInWith("1001", {}, true);
  const auto drawer = openDrawer();
  ASSERT_TRUE(drawer);
  ASSERT_EQ(drawer->allUsersArr.size(), 1u);
  ASSERT_TRUE(screen.tap(card(*drawer, 0)->buttonTick.lock()));
  EXPECT_FALSE(drawer->presentedViewController());
}

// 3003 has its profile removed, so there is no name to put in the message. The text then keeps the
// spaces from both sides of the name, which is why the expected string has two in a row.
TEST_F(DrawerTest, TheSwitchPopUpNamesTheAccountOrLeavesTheNameOut) {
  signInWith("1001", {}, true);
  signInWith("2002", {});
  signInWith("3003", {});
  editAccount("3003", [](PVUser& user) { user.profile = nullptr; });
  const auto drawer = openDrawer();
  ASSERT_TRUE(drawer);
  for (const auto& [section, message] :
       std::vector<std::pair<int, std::string>>{{1, "Do you want to set Name 2002 as your primary account?"},
                                                {2, "Do you want to set  as your primary account?"}}) {
    ASSERT_TRUE(screen.tap(card(*drawer, section)->buttonTick.lock()));
    const auto popUp = popUpOver(*drawer);
    ASSERT_TRUE(popUp);
    EXPECT_EQ(popUp->titleString, "Switch account");
    EXPECT_EQ(popUp->subTitleString, message);
    EXPECT_EQ(popUp->primaryActionTitle, "OK");
    EXPECT_EQ(popUp->secondaryActionTitle, "Cancel");
    // button2 is the Cancel action. Cancelling in both rounds leaves the drawer free to present
    // the next pop-up, and lets the checks after the loop show that asking alone switches nothing.
    ASSERT_TRUE(screen.tap(popUp->button2.lock()));
    drainMain();
    EXPECT_FALSE(drawer->presentedViewController());
  }
  EXPECT_EQ(currentKuid(), "1001");
  EXPECT_EQ(home->switches, 0);
}

// Follows a confirmed switch through all its effects: the stored current account, one call to
// home, one recorded event, the moved tick and a request to the server.
TEST_F(DrawerTest, ASwitchWithAHomeRedrawsItAndClosesTheDrawer) {
  signInWith("1001", {}, true);
  signInWith("2002", {});
  const auto drawer = openDrawer();
  ASSERT_TRUE(drawer);
  ASSERT_TRUE(screen.tap(card(*drawer, 1)->buttonTick.lock()));
  ASSERT_TRUE(screen.tap(popUpOver(*drawer)->button1.lock()));
  ASSERT_TRUE(pumpUntil([&] { return !presentedOverRoot(); }));
  EXPECT_EQ(currentKuid(), "2002");
  EXPECT_EQ(home->switches, 1);
  EXPECT_EQ(events->events, std::vector<int>{44});
  // The cards keep their order; the tick moved.
  EXPECT_EQ(kuidsOf(drawer->allUsersArr), (std::vector<std::string>{"1001", "2002"}));
  // allUsersArr is not sorted again after the switch, so 2002 is still in section 1 although it is
  // now current.
  EXPECT_EQ(card(*drawer, 1)->buttonTick.lock()->currentImage()->name(), "select_icon");
  EXPECT_EQ(card(*drawer, 0)->buttonTick.lock()->currentImage()->name(), "deselect_icon");
  // The new current account is refreshed from the server.
  EXPECT_TRUE(pumpUntil([&] {
    // The request goes out some time after the switch, so the recorded requests are searched again
    // on each pump until one with this path turns up.
    for (const auto& request : kelo.accounts().requests()) {
      if (request.path.ends_with("/launchsync")) return true;
    }
    return false;
  }));
}

// The account still changes and the tick still moves, but without a delegate the drawer neither
// closes nor records the event that the switch with a home does.
TEST_F(DrawerTest, ASwitchWithoutAHomeStaysOpenAndRecordsNothing) {
  signInWith("1001", {}, true);
  signInWith("2002", {});
  const auto drawer = openDrawer(false);
  ASSERT_TRUE(drawer);
  ASSERT_TRUE(screen.tap(card(*drawer, 1)->buttonTick.lock()));
  ASSERT_TRUE(screen.tap(popUpOver(*drawer)->button1.lock()));
  drainMain();
  EXPECT_EQ(currentKuid(), "2002");
  EXPECT_TRUE(events->events.empty());
  EXPECT_TRUE(presentedOverRoot());
  EXPECT_EQ(card(*drawer, 1)->buttonTick.lock()->currentImage()->name(), "select_icon");
}

// modePref 1 without a primary device gives 2002 the secondary card, whose offline button opens
// the code sheet. The secret must be that of the card's account and not of the current one, and
// otherUser is set because the two differ.
TEST_F(DrawerTest, TheTOTPSheetGetsTheCardsAccount) {
  signInWith("1001", {}, true);
  signInWith("2002", {1});
  editAccount("2002", [](PVUser& user) { user.totpSecret = "GEZDGNBVGY3TQOJQ"; });
  const auto drawer = openDrawer();
  ASSERT_TRUE(drawer);
  const auto secondary = std::dynamic_pointer_cast<keyvant::PVAuthHomeSecondaryCell>(card(*drawer, 1));
  ASSERT_TRUE(secondary);
  ASSERT_TRUE(screen.tap(secondary->buttonOfflineSignin.lock()));
  drainMain();
  const auto sheet =
      std::dynamic_pointer_cast<keyvant::PVTOTPViewController>(drawer->presentedViewController());
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->secret, "GEZDGNBVGY3TQOJQ");
  EXPECT_TRUE(sheet->otherUser);
  // The drawer is cast to the interface before comparing, because a base of a class with several
  // bases can lie at another address than the object itself.
  EXPECT_EQ(sheet->scanQRDelegate.lock().get(), static_cast<keyvant::ShowScanQRScreen*>(drawer.get()));
  EXPECT_EQ(sheet->modalPresentationStyle(), platform::ui::ModalPresentationStyle::custom);
  EXPECT_EQ(sheet->transitioningDelegate(), drawer->slideInTransitioningDelegate());
}

// Both buttons of the card are tried with the owner check denied, and neither the code sheet nor
// the scanner may appear. The same scan button is then tapped with the check allowed, which shows
// that the answer was what held it back.
TEST_F(DrawerTest, AnAccountThatAsksForTheOwnerCheckOpensNothingWhenItFails) {
  signInWith("1001", {1, true}, true);
  editAccount("1001", [](PVUser& user) {
    user.isBiometric = true;
    user.totpSecret = "GEZDGNBVGY3TQOJQ";
  });
  ownerAnswers(platform::device::OwnerCheckAnswer::deny);
  const auto drawer = openDrawer();
  ASSERT_TRUE(drawer);
  const auto mfa = std::dynamic_pointer_cast<keyvant::PVAuthHomeMFACell>(card(*drawer, 0));
  ASSERT_TRUE(mfa);
  for (const auto& button : {mfa->buttonOfflineSignin.lock(), mfa->buttonSigninPref.lock()}) {
    ASSERT_TRUE(screen.tap(button));
    // The check is answered outside the tap, so the test waits for it to finish. Looking straight
    // away would find nothing presented even if the screen was about to open.
    EXPECT_TRUE(waitUntilIdle());
    drainMain();
    EXPECT_FALSE(std::dynamic_pointer_cast<keyvant::PVTOTPViewController>(drawer->presentedViewController()));
    EXPECT_FALSE(std::dynamic_pointer_cast<keyvant::PVAuthCodeScanQRViewController>(
        drawer->presentedViewController()));
  }
  ownerAnswers(platform::device::OwnerCheckAnswer::allow);
  ASSERT_TRUE(screen.tap(mfa->buttonSigninPref.lock()));
  ASSERT_TRUE(pumpUntil([&] {
    return std::dynamic_pointer_cast<keyvant::PVAuthCodeScanQRViewController>(
               drawer->presentedViewController()) != nullptr;
  }));
  const auto scanner =
      std::dynamic_pointer_cast<keyvant::PVAuthCodeScanQRViewController>(drawer->presentedViewController());
  EXPECT_EQ(scanner->delegate.get(), static_cast<keyvant::ScanQRDelegate*>(drawer.get()));
}

// The sheet hands over to the drawer, and the scanner must end up presented by the drawer itself.
// The drawer presents one controller at a time, so the sheet has to be gone first, and the test
// pumps until that has happened.
TEST_F(DrawerTest, TheSheetsScanOptionComesBackToTheDrawersScanner) {
  signInWith("1001", {}, true);
  editAccount("1001", [](PVUser& user) { user.totpSecret = "GEZDGNBVGY3TQOJQ"; });
  const auto drawer = openDrawer();
  ASSERT_TRUE(drawer);
  drawer->showTOTP(drawer->allUsersArr.front());
  drainMain();
  const auto sheet =
      std::dynamic_pointer_cast<keyvant::PVTOTPViewController>(drawer->presentedViewController());
  ASSERT_TRUE(sheet);
  drawer->showScanQRScreen(sheet);
  ASSERT_TRUE(pumpUntil([&] {
    return std::dynamic_pointer_cast<keyvant::PVAuthCodeScanQRViewController>(
               drawer->presentedViewController()) != nullptr;
  }));
}

// The drawer's QR road against the accounts server: the owner check on the way (the row's scan or
// its code sheet) covers the current account only; another account that asks is always checked.
struct DrawerQRCase {
  // Also becomes part of the test's name, so it has to be unique in the table and made of letters,
  // digits or underscores.
  std::string name;
  // KUID of the account whose card the flow starts from. It may differ from the account named in
  // the scanned text, and that difference is what several cases are about.
  std::string row;
  // True goes through the code sheet and its scan option, false straight to the scanner.
  bool viaSheet;
  // isBiometric of 1001, the current account in all cases; otherBiometric is the same for 2002.
  bool currentBiometric;
  bool otherBiometric;
  // The text's KUID; empty for none.
  std::string textKuid;
  // Whether a prompt is expected after the scan, apart from one on the way there, which the test
  // works out from the row's account.
  bool checkAtScan;
  // The toast expected at the end. "Invalid QR code" also selects the branch that expects no
  // attempt on the server.
  std::string toast;
};

class DrawerQRTest : public DrawerTest, public ::testing::WithParamInterface<DrawerQRCase> {
 protected:
  // Waits for the prompt before answering, since it comes up after the call that caused it. A
  // failed ASSERT here leaves this helper but not the test that called it, which goes on with the
  // failure recorded.
  void passOwnerCheck() {
    ASSERT_TRUE(pumpUntil([] { return platform::auth::OwnerCheckPrompt::shared().isShowing(); }));
    ASSERT_TRUE(platform::auth::OwnerCheckPrompt::shared().answer(platform::device::OwnerCheckAnswer::allow));
  }
};

// Runs one path for all cases: open the sheet or scanner, pass the check on the way, scan, pass
// the check at the scan, then read toast and server. In OtherAsksAfterTheCurrentsCheck the row is
// 1001 and asks, so the first prompt is passed on the way. The text names 2002, which asks too, so
// a second prompt is passed before "Success!".
TEST_P(DrawerQRTest, TheScannedSignInIsApprovedAfterTheChecksItNeeds) {
  const auto& row = GetParam();
  signInWith("1001", {1, true}, true);
  signInWith("2002", {1, true});
  editAccount("1001", [&](PVUser& user) {
    user.isBiometric = row.currentBiometric;
    user.totpSecret = "GEZDGNBVGY3TQOJQ";
  });
  editAccount("2002", [&](PVUser& user) {
    user.isBiometric = row.otherBiometric;
    user.totpSecret = "GEZDGNBVGY3TQOJQ";
  });
  // With no preset answer a prompt stays up until passOwnerCheck answers it. That makes each check
  // visible to the test, and one too many would still be showing at the end.
  platform::device::DeviceProfile::update(
      [](platform::device::DeviceSettings& settings) { settings.ownerCheckAnswer.reset(); });
  const auto drawer = openDrawer();
  ASSERT_TRUE(drawer);
  const auto account = keyvant::PVUserHandler::shared()->getUser(row.row);
  ASSERT_TRUE(account);
  if (row.viaSheet) {
    drawer->showTOTP(account);
  } else {
    drawer->showScanQR(account);
  }
  // The check on the way belongs to the row's account. In CurrentFromASheetWithoutCheck the row is
  // 2002, which does not ask, so 1001 has not been checked yet when its code is scanned and the
  // prompt comes then.
  if (account->isBiometric) passOwnerCheck();
  if (row.viaSheet) {
    ASSERT_TRUE(pumpUntil([&] {
      return std::dynamic_pointer_cast<keyvant::PVTOTPViewController>(drawer->presentedViewController()) !=
             nullptr;
    }));
    drawer->showScanQRScreen(drawer->presentedViewController());
  }
  ASSERT_TRUE(pumpUntil([&] {
    return std::dynamic_pointer_cast<keyvant::PVAuthCodeScanQRViewController>(
               drawer->presentedViewController()) != nullptr;
  }));
  const auto scanner =
      std::dynamic_pointer_cast<keyvant::PVAuthCodeScanQRViewController>(drawer->presentedViewController());
  ASSERT_TRUE(scanner->delegate);
  // A text without a KUID is meant for the current account, so the sign-in is opened for that
  // account while the text leaves the KUID out.
  const auto named = row.textKuid.empty() ? currentKuid().value_or("") : row.textKuid;
  // 3003 is not signed in on this phone. Its text is written out by hand and no sign-in is opened
  // for it, so the lookup further down finds no attempt.
  const auto text = named == "3003" ? "code=drawer-qr&url=https://accounts.kelo.test&kuid=3003"
                                    : openQRSignIn(named, "drawer-qr", !row.textKuid.empty());
  scanner->delegate->didScanQRCodeWithSecret(text);
  if (row.checkAtScan) passOwnerCheck();
  EXPECT_TRUE(pumpUntil([&] { return toastShows(row.toast); }))
      << (toastTexts().empty() ? "" : toastTexts().back());
  EXPECT_TRUE(waitUntilIdle());
  drainMain();
  // Looked at after everything has settled, so a prompt that came up late is caught as well.
  EXPECT_FALSE(platform::auth::OwnerCheckPrompt::shared().isShowing()) << "no check beyond the expected ones";
  const auto attempt = server().attempts().find("drawer-qr");
  if (row.toast == "Invalid QR code") {
    EXPECT_FALSE(attempt);
    return;
  }
  ASSERT_TRUE(attempt);
  // Read from the server's own attempt, so a success toast without an approval that arrived would
  // fail here.
  EXPECT_EQ(attempt->status, 1);
  EXPECT_EQ(attempt->modePref, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Flows, DrawerQRTest,
    ::testing::Values(
        DrawerQRCase{"NoKuidCurrentAsksWithoutACheckSoFar", "2002", false, true, false, "", true, "Success"},
        DrawerQRCase{"NoKuidCurrentCheckedOnTheWay", "1001", false, true, false, "", false, "Success"},
        DrawerQRCase{"CurrentCheckedOnTheWay", "1001", false, true, false, "1001", false, "Success!"},
        DrawerQRCase{"CurrentCheckedForTheSheet", "1001", true, true, false, "1001", false, "Success!"},
        DrawerQRCase{"CurrentFromASheetWithoutCheck", "2002", true, true, false, "1001", true, "Success!"},
        DrawerQRCase{"CurrentWithoutBiometrics", "2002", false, false, false, "1001", false, "Success!"},
        DrawerQRCase{"OtherAlwaysAsks", "2002", false, false, true, "2002", true, "Success!"},
        DrawerQRCase{"OtherAsksAfterTheCurrentsCheck", "1001", false, true, true, "2002", true, "Success!"},
        DrawerQRCase{"OtherWithoutBiometrics", "1001", false, false, false, "2002", false, "Success!"},
        DrawerQRCase{"UnknownAccount", "1001", false, false, false, "3003", false, "Invalid QR code"}),
    [](const ::testing::TestParamInfo<DrawerQRCase>& info) { return info.param.name; });

// Calls the approval step directly, without a scanner. The sign-in is opened on the server first,
// as verifyQRCode needs an attempt to approve.
TEST_F(DrawerTest, VerifyQRCodeApprovesUnderTheOverlay) {
  signInWith("1001", {1, true}, true);
  signInWith("2002", {1, true});
  const auto drawer = openDrawer();
  ASSERT_TRUE(drawer);
  openQRSignIn("2002", "drawer-verify");
  drawer->verifyQRCode("2002", "drawer-verify", "https://accounts.kelo.test");
  // Checked right after the call, before the main loop is pumped, so the overlay has to go up
  // within verifyQRCode itself. It is a view shared through PVUIUtil, and the last line checks
  // that it has been taken down again.
  EXPECT_TRUE(keyvant::PVUIUtil::shared()->loadingView()->superview());
  EXPECT_TRUE(pumpUntil([&] { return toastShows("Success!"); }));
  EXPECT_TRUE(waitUntilIdle());
  drainMain();
  const auto attempt = server().attempts().find("drawer-verify");
  ASSERT_TRUE(attempt);
  EXPECT_EQ(attempt->status, 1);
  EXPECT_EQ(attempt->modePref, 1);
  EXPECT_FALSE(keyvant::PVUIUtil::shared()->loadingView()->superview());
}

// The permission is set before the scan is asked for. The drawer then presents its pop-up in the
// place where the scanner would have been.
TEST_F(DrawerTest, ADeniedCameraOffersTheSettingsInsteadOfTheScanner) {
  signInWith("1001", {1, true}, true);
  platform::device::DeviceProfile::update([](platform::device::DeviceSettings& settings) {
    settings.camera.status = platform::device::PermissionStatus::denied;
  });
  const auto drawer = openDrawer();
  ASSERT_TRUE(drawer);
  drawer->showScanQR(drawer->allUsersArr.front());
  drainMain();
  const auto popUp = popUpOver(*drawer);
  ASSERT_TRUE(popUp);
  EXPECT_EQ(popUp->labelTitle.lock()->text(), "Permissions needed");
}

}  // namespace
}  // namespace accountstest
