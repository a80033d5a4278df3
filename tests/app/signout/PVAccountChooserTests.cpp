/*
 * Drives the account chooser through taps and checks its layout, its rows, switching, manage mode,
 * signing out and sign-out links. Tests save accounts first, then put the chooser on screen,
 * because its list is read from what is saved. Results are read from the window's root, the saved
 * and current accounts, the recorded event numbers and the requests that reached the fake server.
 * Outcomes that arrive through the main queue are awaited with pumpUntil, and a drain afterwards
 * lets late effects show before the last checks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/PVAccountChooserTableViewCell.h"
#include "app/PVAccountChooserViewController.h"
#include "app/PVConfiguration.h"
#include "app/PVLogoutPopUpController.h"
#include "app/PVPopUpAlertController.h"
#include "app/PVUIUtil.h"
#include "app/UIStoryboardExtension.h"
#include "app/UIViewExtension.h"
#include "app/Utils/KVKeyChainWrapper.h"
#include "platform/device/DeviceProfile.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/app/signout/SignOutFixture.h"

namespace signouttest {
namespace {

using keyvant::PVAccountChooserTableViewCell;
using keyvant::PVAccountChooserViewController;
using platform::ui::IndexPath;
using platform::ui::ViewQuery;

// Adds to the sign-out fixture the helpers that show the chooser, reach its rows and tell which
// screen is up.
class ChooserTest : public SignOutFixture {
 protected:
  // A sign-out link is acted on once: the chooser appearing again asks nothing.
  void expectTheLinkIsNotActedOnAgain(PVAccountChooserViewController& chooser) {
    // Expects a chooser that has already handled its link, with nothing presented and exactly one
    // 87 recorded. The request must be cleared by now, since a request left behind could start
    // again on the next appearance.
    EXPECT_FALSE(chooser.logoutRequestUser);
    // A full disappearance comes first, so that the second pair of calls is a real reappearance.
    chooser.beginAppearanceTransition(false, false);
    chooser.endAppearanceTransition();
    chooser.beginAppearanceTransition(true, false);
    chooser.endAppearanceTransition();
    EXPECT_FALSE(chooser.presentedViewController());
    // A second start would add another 87 to the list.
    EXPECT_EQ(events->events, std::vector<int>{87});
  }
  // The chooser as the window's root, on screen.
  std::shared_ptr<PVAccountChooserViewController> showChooser() {
    // The drain lets queued work finish before the root is read. The result is null when the root
    // is not a chooser, so tests that use it assert it first.
    app->showAccountChooser();
    drainMain();
    return std::dynamic_pointer_cast<PVAccountChooserViewController>(appRoot());
  }
  std::shared_ptr<PVAccountChooserTableViewCell> row(const PVAccountChooserViewController& chooser,
                                                     int index) {
    // Null when the table has no such cell or the cell is of another type. The table itself is
    // held weakly by the chooser, so the chooser must still be alive.
    return std::dynamic_pointer_cast<PVAccountChooserTableViewCell>(
        chooser.tableAccounts.lock()->cellForRow(IndexPath{0, index}));
  }
  std::size_t launchSyncs() {
    std::size_t count = 0;
    // Adds 1 for a path with this ending and 0 for the others, so repeated syncs are counted too.
    for (const auto& request : kelo.accounts().requests()) count += request.path.ends_with("/launchsync");
    return count;
  }
  // The signed-in screen the app puts up for an account without a preferred mode.
  bool signedInRootShown() const {
    // False while there is no root screen, which lets pumpUntil poll it while the root is being
    // replaced. The chooser's identifier is ruled out as well as the root's type being checked.
    const auto screen = rootScreen();
    return screen && screen->storyboardIdentifier() != "PVAccountChooserViewController" &&
           std::dynamic_pointer_cast<platform::ui::NavigationController>(appRoot());
  }
  bool overlayShown() const {
    // The overlay view may outlive its display, so it counts as shown only while it has a
    // superview.
    const auto overlay = keyvant::PVUIUtil::shared()->loadingView();
    return overlay && overlay->superview();
  }
};

TEST_F(ChooserTest, SizesTheCardToTheAccounts) {
  for (const auto* kuid : {"1001", "2002", "3003"}) signInAccount(kuid);
  const auto chooser = showChooser();
  ASSERT_TRUE(chooser);
  EXPECT_EQ(chooser->users.size(), 3u);
  // Three rows of 112 take 336 of the table's 386, and the card at 500 is 114 higher than the
  // table. Scrolling is off, so a table lower than its rows would put accounts out of reach.
  EXPECT_EQ(chooser->tableHeightConstraint.lock()->constant(), 386);
  EXPECT_EQ(chooser->contentHeightConstraint.lock()->constant(), 500);
  const auto table = chooser->tableAccounts.lock();
  EXPECT_FALSE(table->isScrollEnabled());
  EXPECT_EQ(table->numberOfRows(0), 3);
  EXPECT_EQ(table->rectForRow(IndexPath{0, 2})->height(), 112);
  const auto& card = chooser->contentView.lock()->layer();
  EXPECT_EQ(card.cornerRadius, 24);
  // The radius of 24 applies to this one corner.
  EXPECT_EQ(card.maskedCorners, keyvant::RectCorner::topRight);
}

TEST_F(ChooserTest, FillsEachRowFromItsAccount) {
  signInAccount("1001", {.mfa = true});
  // The last argument, false, saves the account without making it the current one, so 1001 stays
  // current and should carry the selected tick.
  signInAccount("2002", {}, false);
  const auto chooser = showChooser();
  ASSERT_TRUE(chooser);
  const auto current = row(*chooser, 0);
  const auto other = row(*chooser, 1);
  ASSERT_TRUE(current && other);
  EXPECT_EQ(current->user()->kuid, "1001");
  EXPECT_EQ(current->labelUserName.lock()->text(), "Name 1001");
  EXPECT_EQ(current->labelUserEmail.lock()->text(), "1001@kelo.test");
  // Taken from the saved account, so this follows its wording; the account without MFA is compared
  // with fixed text.
  EXPECT_EQ(current->labelUserMFADetails.lock()->text(), stored("1001")->modeDetails());
  EXPECT_EQ(other->labelUserMFADetails.lock()->text(), "MFA is not set up");
  EXPECT_EQ(current->imageTick.lock()->image()->name(), "select_icon");
  EXPECT_EQ(other->imageTick.lock()->image()->name(), "deselect_icon_settings");
  // In plain mode both rows show a tick and hide the sign-out button.
  for (const auto& cell : {current, other}) {
    EXPECT_FALSE(cell->imageTick.lock()->isHidden());
    EXPECT_TRUE(cell->buttonClose.lock()->isHidden());
  }
}

// As the window's root the chooser has nothing beneath: the current account's row leads back into
// the app as it is, switching nothing.
TEST_F(ChooserTest, TheCurrentAccountsRowAmongSeveralLeadsBackIntoTheApp) {
  signInAccount("1001");
  signInAccount("2002", {}, false);
  showChooser();
  ASSERT_TRUE(screen.tapRow(IndexPath{0, 0}));
  EXPECT_FALSE(presented<keyvant::PVPopUpAlertController>());
  // The root changes after the tap has returned, so it is awaited.
  ASSERT_TRUE(pumpUntil([this] { return signedInRootShown(); }));
  EXPECT_EQ(currentKuid(), "1001");
  EXPECT_TRUE(events->events.empty());
}

TEST_F(ChooserTest, ASingleAccountSwitchesWithoutAsking) {
  signInAccount("1001", {}, false);
  // Makes sure the account is saved but not current; otherwise the tap would lead back into the
  // app instead of switching.
  ASSERT_EQ(currentKuid(), std::nullopt);
  showChooser();
  ASSERT_TRUE(screen.tapRow(IndexPath{0, 0}));
  EXPECT_FALSE(presented<keyvant::PVPopUpAlertController>());
  // The account is already current when the tap returns, while the signed-in screen comes later.
  EXPECT_EQ(currentKuid(), "1001");
  ASSERT_TRUE(pumpUntil([this] { return signedInRootShown(); }));
  drainMain();
  // Exactly one sync belongs to a switch, and the overlay must be gone once the screen is up.
  EXPECT_EQ(launchSyncs(), 1u);
  EXPECT_FALSE(overlayShown());
  EXPECT_TRUE(events->events.empty());
}

TEST_F(ChooserTest, SwitchingToAnotherAccountAsksThenSyncsAndShowsItsScreen) {
  signInAccount("1001");
  signInAccount("2002", {}, false);
  const auto chooser = showChooser();
  ASSERT_TRUE(screen.tapRow(IndexPath{0, 1}));
  const auto popUp = presented<keyvant::PVPopUpAlertController>();
  ASSERT_TRUE(popUp);
  EXPECT_EQ(popUp->titleString, "Switch account");
  EXPECT_EQ(popUp->subTitleString, "Do you want to set Name 2002 as your primary account?");
  EXPECT_EQ(popUp->primaryActionTitle, "OK");
  EXPECT_EQ(popUp->secondaryActionTitle, "Cancel");
  // Read while the question is still open, so a switch made too early by the row's tap would show
  // here.
  EXPECT_EQ(currentKuid(), "1001") << "nothing changes before the user agrees";

  ASSERT_TRUE(screen.tap(ViewQuery::title("OK")));
  // Agreeing records 89. The test that cancels finds no event, so the row's tap alone must not
  // record it.
  EXPECT_EQ(events->events, std::vector<int>{89});
  EXPECT_EQ(currentKuid(), "2002");
  ASSERT_TRUE(pumpUntil([this] { return signedInRootShown(); }));
  drainMain();
  EXPECT_EQ(launchSyncs(), 1u);
  EXPECT_FALSE(overlayShown());
}

TEST_F(ChooserTest, CancellingTheSwitchChangesNothing) {
  signInAccount("1001");
  signInAccount("2002", {}, false);
  const auto chooser = showChooser();
  ASSERT_TRUE(screen.tapRow(IndexPath{0, 1}));
  ASSERT_TRUE(screen.tap(ViewQuery::title("Cancel")));
  EXPECT_EQ(currentKuid(), "1001");
  // The same chooser object must still be the root, not a new one that looks alike.
  EXPECT_EQ(appRoot(), chooser);
  EXPECT_EQ(launchSyncs(), 0u);
  EXPECT_TRUE(events->events.empty());
}

TEST_F(ChooserTest, AFailedSyncAfterASwitchRemovesTheOverlayAndSaysWhy) {
  signInAccount("1001");
  signInAccount("2002", {}, false);
  // Without a push token the launch sync fails before anything is sent.
  keyvant::KVKeyChainWrapper::removeItemForKey("DeviceToken", servicestest::kConfiguration.bundleService(),
                                               servicestest::kConfiguration.extnGroup());
  const auto chooser = showChooser();
  ASSERT_TRUE(screen.tapRow(IndexPath{0, 1}));
  ASSERT_TRUE(screen.tap(ViewQuery::title("OK")));
  // The toast is the sign that the failure has been handled; the overlay and the root are judged
  // after it.
  ASSERT_TRUE(pumpUntil([this] { return !toastTexts().empty(); }));
  drainMain();
  EXPECT_FALSE(overlayShown());
  EXPECT_EQ(appRoot(), chooser);
  // A failed sync does not undo the switch: 2002 stays current although the chooser is still on
  // screen.
  EXPECT_EQ(currentKuid(), "2002");
}

TEST_F(ChooserTest, ManageModeShowsTheSignOutButtonsAndBackRestoresThePlainMode) {
  signInAccount("1001");
  signInAccount("2002", {}, false);
  const auto chooser = showChooser();
  ASSERT_TRUE(screen.tap(ViewQuery::identifier("buttonManage")));
  EXPECT_EQ(events->events, std::vector<int>{88});
  EXPECT_TRUE(chooser->showLogoutButtons);
  EXPECT_FALSE(chooser->backButton.lock()->isHidden());
  EXPECT_TRUE(chooser->buttonManage.lock()->isHidden());
  EXPECT_TRUE(chooser->viewSigninWithAnotherAccount.lock()->isHidden());
  // Manage mode swaps the tick for the sign-out button, in the current account's row as well as in
  // the other.
  for (int index : {0, 1}) {
    EXPECT_FALSE(row(*chooser, index)->buttonClose.lock()->isHidden());
    EXPECT_TRUE(row(*chooser, index)->imageTick.lock()->isHidden());
  }

  ASSERT_TRUE(screen.tap(ViewQuery::identifier("backButton")));
  EXPECT_FALSE(chooser->showLogoutButtons);
  EXPECT_TRUE(chooser->backButton.lock()->isHidden());
  EXPECT_FALSE(chooser->buttonManage.lock()->isHidden());
  EXPECT_FALSE(chooser->viewSigninWithAnotherAccount.lock()->isHidden());
  for (int index : {0, 1}) EXPECT_TRUE(row(*chooser, index)->buttonClose.lock()->isHidden());
  // Going back records nothing, so the 88 from entering manage mode is still the whole list.
  EXPECT_EQ(events->events, std::vector<int>{88});
}

TEST_F(ChooserTest, ARowsSignOutButtonSignsItsAccountOutAndShowsAFreshChooser) {
  signInAccount("1001");
  signInAccount("2002", {}, false);
  const auto chooser = showChooser();
  ASSERT_TRUE(screen.tap(ViewQuery::identifier("buttonManage")));
  ASSERT_TRUE(screen.tap(row(*chooser, 1)->buttonClose.lock()));
  // 88 comes from entering manage mode and 87 from the row's button, before the user has
  // confirmed.
  EXPECT_EQ(events->events, (std::vector<int>{88, 87}));
  ASSERT_TRUE(screen.tap(ViewQuery::title("SIGN OUT")));
  // The local pointer keeps the old chooser alive, so a new one cannot reuse its address and be
  // taken for it.
  ASSERT_TRUE(pumpUntil([&] { return appRoot() != chooser; }));
  EXPECT_TRUE(std::dynamic_pointer_cast<PVAccountChooserViewController>(appRoot()));
  EXPECT_EQ(savedKuids(), std::vector<std::string>{"1001"});
  // Signing out 2002, which was not current, still leaves no current account, even though 1001
  // remains saved.
  EXPECT_EQ(currentKuid(), std::nullopt);
}

TEST_F(ChooserTest, AddingAnAccountAsksForPushesThenOpensTheSignIn) {
  signInAccount("1001");
  const auto chooser = showChooser();
  ASSERT_TRUE(screen.tap(ViewQuery::identifier("buttonAddAccount")));
  EXPECT_EQ(events->events, std::vector<int>{90});
  // The event is there as soon as the tap returns, but the sign-in screen may come later, so it is
  // awaited.
  ASSERT_TRUE(pumpUntil([&] { return chooser->presentedViewController() != nullptr; }));
  EXPECT_EQ(chooser->presentedViewController()->storyboardIdentifier(), "PVLoginSafariViewController_N");
}

TEST_F(ChooserTest, ATapOutsideTheCardClosesAPresentedChooser) {
  signInAccount("1001");
  const auto chooser = keyvant::UIStoryboardExtension::instantiate<PVAccountChooserViewController>(
      "PVAccountChooserViewController");
  // Presented over the root instead of replacing it, so here there is a screen beneath to return
  // to.
  appRoot()->present(chooser, false);
  drainMain();
  ASSERT_EQ(presentedOverRoot(), chooser);
  // The inside tap goes first, because after the outside tap there would be no chooser left to try
  // it on.
  ASSERT_TRUE(screen.tap(chooser->contentView.lock()));
  EXPECT_EQ(presentedOverRoot(), chooser) << "a tap inside the card";
  ASSERT_TRUE(screen.tap(chooser->view()));
  drainMain();
  EXPECT_FALSE(presentedOverRoot());
}

// A sign-out link makes the chooser the root with the account to sign out.

TEST_F(ChooserTest, ASignOutLinkStartsThatSignOutOnceOnScreen) {
  signInAccount("1001");
  // MFA on and this device being its primary one make the sign-out ask with the card instead of
  // the plain pop-up.
  signInAccount("2002", {.mfa = true, .primary = true}, false);
  app->showAccountChooserForLogoutRequest(stored("2002"));
  drainMain();
  const auto chooser = std::dynamic_pointer_cast<PVAccountChooserViewController>(appRoot());
  ASSERT_TRUE(chooser);
  EXPECT_EQ(events->events, std::vector<int>{87});
  const auto card =
      std::dynamic_pointer_cast<keyvant::PVLogoutPopUpController>(chooser->presentedViewController());
  ASSERT_TRUE(card);
  EXPECT_EQ(card->thisUser->kuid, "2002");

  // Cancelling leaves the chooser as the root and both accounts saved, yet the link counts as
  // used, which the last call checks.
  ASSERT_TRUE(screen.tap(ViewQuery::identifier("buttonCancel")));
  EXPECT_EQ(appRoot(), chooser);
  EXPECT_FALSE(chooser->presentedViewController());
  EXPECT_EQ(savedKuids(), (std::vector<std::string>{"1001", "2002"}));

  expectTheLinkIsNotActedOnAgain(*chooser);
}

TEST_F(ChooserTest, AFailedSignOutKeepsTheListSaysWhyAndIsNotStartedAgain) {
  signInAccount("1001");
  signInAccount("2002", {}, false);
  // The path names dt-1001 although 2002 is signed out, because the request goes with the current
  // account's device token.
  failOnServer("POST", kSelf + "/device/dt-1001/logout", 500, "Sign-out is unavailable");
  app->showAccountChooserForLogoutRequest(stored("2002"));
  drainMain();
  const auto chooser = std::dynamic_pointer_cast<PVAccountChooserViewController>(appRoot());
  ASSERT_TRUE(chooser);
  ASSERT_TRUE(screen.tap(ViewQuery::title("SIGN OUT")));
  // The failure is expected to put up the same message twice, so the test waits for both toasts
  // before comparing the list.
  ASSERT_TRUE(pumpUntil([this] { return toastTexts().size() == 2; }));
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{"Sign-out is unavailable", "Sign-out is unavailable"}));
  EXPECT_EQ(appRoot(), chooser);
  // The list on screen and the saved accounts must agree that nobody was signed out.
  EXPECT_EQ(chooser->users.size(), 2u);
  EXPECT_EQ(savedKuids(), (std::vector<std::string>{"1001", "2002"}));
  expectTheLinkIsNotActedOnAgain(*chooser);
}

}  // namespace
}  // namespace signouttest
