/*
 * Drives the authenticator's sync settings screen and its account chooser inside a navigation
 * stack, then checks labels, pop-ups, stored defaults and what reached the accounts server.
 * Accounts are signed in first, then the defaults are set, then a screen is opened, because the
 * screens read both as they appear. The two screens and the tests share state through two keys of
 * the standard user defaults: the preferred account's kuid and the sync flag. Work queued by a tap
 * or an appearance runs when the main queue is drained, so checks follow a drain or a poll.
 */
#include <gtest/gtest.h>

#include "app/AppAssets.h"
#include "app/AppStoryboards.h"
#include "app/Authenticator/PVTPAChooserTableViewCell.h"
#include "app/Authenticator/PVTPAChooserViewController.h"
#include "app/Authenticator/PVTPASettingsViewController.h"
#include "app/MultiUserUtil/AccountKeychainItems.h"
#include "app/MultiUserUtil/PVProfile.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVSwitch.h"
#include "app/Utils/KVKeyChainWrapper.h"
#include "app/Utils/Localized.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"
#include "tests/app/authenticator/SecretSyncFixture.h"

namespace authenticatortest {
namespace {

using keyvant::PVTPAChooserTableViewCell;
using keyvant::PVTPAChooserViewController;
using keyvant::PVTPASettingsViewController;
namespace ui = platform::ui;

constexpr const char* kPreferred = "PreferredSyncAccountKUID";
constexpr const char* kSyncOn = "AuthSyncEnable";

platform::UserDefaults& defaults() { return platform::UserDefaults::standard(); }

// The settings screen at the root of a navigation stack in the key window, as the code list pushes it.
class SyncSettingsTest : public SecretSyncFixture {
 protected:
  // Assets and scenes have to be registered before openSettings() asks the "Main" storyboard for a
  // controller by its identifier.
  SyncSettingsTest() {
    keyvant::AppAssets::registerAll();
    keyvant::AppStoryboards::registerScenes();
  }

  // Adds a saved profile to the signed-in user, so "2001" shows as "Name 2001" and a test can tell
  // the display name from the email. The ASSERT leaves this helper alone on failure; the calling
  // test goes on.
  void signInNamed(const std::string& kuid, bool makeCurrent = true) {
    signIn(kuid, makeCurrent);
    const auto user = keyvant::PVUserHandler::shared()->getUser(kuid);
    ASSERT_TRUE(user);
    user->profile = std::make_shared<keyvant::PVProfile>();
    user->profile->displayName = "Name " + kuid;
    user->save();
  }

  // Each call builds a new controller and a new stack and makes them the window's root, so a test
  // that loops over cases gets a fresh first appearance every time. The drain lets queued
  // appearance work finish before the caller reads any label.
  std::shared_ptr<PVTPASettingsViewController> openSettings() {
    auto settings = ui::Storyboard::named("Main")->instantiate<PVTPASettingsViewController>(
        "PVTPASettingsViewController");
    stack = ui::NavigationController::withRootViewController(settings);
    window->setRootViewController(stack);
    root = stack;
    drainMain();
    return settings;
  }

  // Opens the chooser the way a tap on the preferred-account row does.
  std::shared_ptr<PVTPAChooserViewController> openChooser() {
    const auto settings = openSettings();
    const auto row = settings->viewPreferredSyncAccount.lock();
    EXPECT_TRUE(settings->tapGesture->recognizeTap(row, {1, 1}));
    drainMain();
    // Null when the tap pushed something else or nothing. The check is an EXPECT because a gtest
    // ASSERT can't be used in a function that returns a value.
    auto chooser = std::dynamic_pointer_cast<PVTPAChooserViewController>(stack->topViewController());
    EXPECT_TRUE(chooser);
    return chooser;
  }

  // A label without text reads as "", which is what the "nobody current" case expects to see.
  static std::string labelText(const std::weak_ptr<ui::Label>& label) {
    return label.lock()->text().value_or("");
  }
  // Asks the controller for the cell directly, in section 0, so the row needs no layout or
  // scrolling first.
  std::shared_ptr<PVTPAChooserTableViewCell> rowOf(PVTPAChooserViewController& chooser, int row) {
    return std::dynamic_pointer_cast<PVTPAChooserTableViewCell>(
        chooser.cellForRow(*chooser.tableAccounts.lock(), {0, row}));
  }
  static std::string text(const char* key) { return keyvant::Localized::string(key); }

  std::shared_ptr<ui::NavigationController> stack;
};

TEST_F(SyncSettingsTest, FirstAppearanceChoosesTheCurrentAccountByNameThenShowsItsEmail) {
  signInNamed("2001");
  defaults().set(true, kSyncOn);
  const auto settings = openSettings();

  EXPECT_EQ(settings->navigationItem().title(), text("PV_authenticator_title"));
  EXPECT_EQ(labelText(settings->labelCellTitle), text("PVSettings_authenticator_cell_title"));
  EXPECT_EQ(defaults().stringForKey(kPreferred), "2001");
  EXPECT_EQ(labelText(settings->labelPreferredAccount), "Name 2001");
  const auto toggle = settings->switchEnable.lock();
  EXPECT_TRUE(toggle->isOn());
  EXPECT_FALSE(toggle->isUserInteractionEnabled());
  EXPECT_DOUBLE_EQ(toggle->alpha(), 0.3);

  // The second appearance finds "2001" already stored and shows its email in place of the name. It
  // also reads the flag again, so the switch follows the default to off.
  defaults().set(false, kSyncOn);
  settings->viewWillAppear(false);
  EXPECT_EQ(labelText(settings->labelPreferredAccount), "2001@kelo.test");
  EXPECT_FALSE(toggle->isOn());
}

TEST_F(SyncSettingsTest, SignedOutOrMissingPreferredAccountIsRepaired) {
  struct Case {
    const char* name;
    std::optional<std::string> stored;
    bool current;
    std::optional<std::string> repaired;
    std::string shown;
  };
  const Case cases[] = {
      {"nobody current", "9999", false, std::nullopt, ""},
      {"signed out", "9999", true, "2001", "Name 2001"},
      {"none stored", std::nullopt, true, "2001", "Name 2001"},
  };
  // No case signs anyone out, so the one with nobody current runs before those that make "2001"
  // current.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    signInNamed("2001", c.current);
    if (c.stored) {
      defaults().set(*c.stored, kPreferred);
    } else {
      // The "signed out" case leaves "2001" stored by the repair, so the key must be removed for
      // this case to start with none.
      defaults().removeObject(kPreferred);
    }
    const auto settings = openSettings();
    // Both sides are optionals: in the first case "9999" must be gone altogether, not replaced by
    // an empty string.
    EXPECT_EQ(defaults().stringForKey(kPreferred), c.repaired);
    EXPECT_EQ(labelText(settings->labelPreferredAccount), c.shown);
  }
}

TEST_F(SyncSettingsTest, SwitchHandlerTurnsSyncOnAtTheServer) {
  signInSyncAccount("2001");
  defaults().set(false, kSyncOn);
  const auto settings = openSettings();
  settings->switchEnable.lock()->setOn(true);
  settings->switchSync();
  // The flag is polled because it changes after an exchange with the server, not within the
  // handler's call.
  ASSERT_TRUE(pumpUntil([] { return defaults().boolForKey(kSyncOn); }));
  EXPECT_TRUE(settings->switchEnable.lock()->isOn());
}

TEST_F(SyncSettingsTest, SwitchHandlerAsksThenDeletesTheServerListAndTurnsSyncOff) {
  signInSyncAccount("2001");
  // An entry is put on the server first, so that finding none at the end shows a deletion.
  seedServer("2001", {{"Bank", "JBSWY3DPEHPK3PXP", "me@bank.test"}});
  defaults().set(true, kSyncOn);
  const auto settings = openSettings();
  settings->switchEnable.lock()->setOn(false);
  settings->switchSync();
  drainMain();
  const auto popUp = shownPopUp();
  ASSERT_TRUE(popUp);
  EXPECT_EQ(labelText(popUp->labelTitle), text("Disable_sync_title"));
  EXPECT_EQ(labelText(popUp->labelSubtitle), text("Disable_sync_subtitle"));
  ASSERT_TRUE(tapPopUpButton(text("Common_cancel")));
  drainMain();
  // Cancelling must leave both sides alone: no request went out and the flag is still on.
  EXPECT_TRUE(tpsecretRequests().empty());
  EXPECT_TRUE(defaults().boolForKey(kSyncOn));

  // The handler runs again without the switch being set again, and must still offer to disable.
  settings->switchSync();
  drainMain();
  ASSERT_TRUE(tapPopUpButton(text("Common_disable")));
  ASSERT_TRUE(pumpUntil([] { return !defaults().boolForKey(kSyncOn); }));
  // The flag may turn off while work is still under way, so the server's list is read once
  // everything is idle.
  ASSERT_TRUE(waitUntilIdle());
  // A missing list and an empty list both count as deleted.
  EXPECT_FALSE(serverEntries("2001").value_or(std::vector<ServerEntry>{}).size());
}

TEST_F(SyncSettingsTest, ChooserTicksThePreferredAccountWhoseRowTakesNoTaps) {
  signInNamed("2001");
  signInNamed("2002", false);
  defaults().set("2001", kPreferred);
  const auto chooser = openChooser();
  ASSERT_EQ(chooser->users.size(), 2u);
  EXPECT_DOUBLE_EQ(chooser->heightForRow(*chooser->tableAccounts.lock(), {0, 0}), 112);
  for (int row = 0; row < 2; ++row) {
    const auto cell = rowOf(*chooser, row);
    ASSERT_TRUE(cell);
    // Rows are told apart by kuid, as the test doesn't fix the order of the two accounts.
    const bool preferred = cell->user()->kuid == "2001";
    SCOPED_TRACE(cell->user()->kuid);
    EXPECT_EQ(labelText(cell->labelUserName), "Name " + cell->user()->kuid);
    EXPECT_EQ(labelText(cell->labelUserEmail), cell->user()->kuid + "@kelo.test");
    EXPECT_EQ(cell->imageTick.lock()->isHidden(), !preferred);
    EXPECT_EQ(cell->isUserInteractionEnabled(), !preferred);
    if (preferred) {
      EXPECT_EQ(cell->imageTick.lock()->image()->name(), "select_icon");
    }
  }
}

TEST_F(SyncSettingsTest, ChooserAsksBeforeSwitchingAndStoresTheChoiceWithSyncOff) {
  struct Case {
    const char* name;
    std::optional<std::string> preferred;
    std::string title;
    std::string message;
  };
  const Case cases[] = {
      {"switch", "2001", text("Switch_preferred_Account_title") + "Name 2002",
       text("Switch_preferred_Account_subtitle1") + "Name 2002" + text("Switch_preferred_Account_subtitle2") +
           "Name 2001"},
      {"signed-out preferred", "9999", text("Sync_newAccount_title"), text("Sync_newAccount_subTitle")},
  };
  signInNamed("2001");
  signInNamed("2002", false);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case ends with "2002" preferred, and this opening starts from that. The value set
    // below replaces it after the rows were read, so the pop-up's text depends on the handler
    // reading the preference at the tap.
    const auto chooser = openChooser();
    // Set once the settings screen has shown, which repairs a signed-out choice itself.
    defaults().set(*c.preferred, kPreferred);
    defaults().set(true, kSyncOn);
    // Finds the row of "2002", whichever place it has in the list.
    const int other = chooser->users.at(0)->kuid == "2002" ? 0 : 1;
    chooser->didSelectRow(*chooser->tableAccounts.lock(), {0, other});
    drainMain();
    auto popUp = shownPopUp();
    ASSERT_TRUE(popUp);
    EXPECT_EQ(labelText(popUp->labelTitle), c.title);
    EXPECT_EQ(labelText(popUp->labelSubtitle), c.message);
    ASSERT_TRUE(tapPopUpButton(text("Common_cancel")));
    drainMain();
    EXPECT_EQ(defaults().stringForKey(kPreferred), c.preferred);
    EXPECT_EQ(stack->topViewController(), chooser);

    chooser->didSelectRow(*chooser->tableAccounts.lock(), {0, other});
    drainMain();
    ASSERT_TRUE(tapPopUpButton(text("Common_proceed")));
    drainMain();
    // Proceeding stores the new kuid, turns sync off and leaves the chooser for the settings
    // screen. That screen shows the email, as a preferred account was already stored when it
    // reappeared.
    EXPECT_EQ(defaults().stringForKey(kPreferred), "2002");
    EXPECT_FALSE(defaults().boolForKey(kSyncOn));
    EXPECT_NE(stack->topViewController(), chooser);
    const auto settings = std::dynamic_pointer_cast<PVTPASettingsViewController>(stack->topViewController());
    ASSERT_TRUE(settings);
    EXPECT_EQ(labelText(settings->labelPreferredAccount), "2002@kelo.test");
    EXPECT_FALSE(settings->switchEnable.lock()->isOn());
  }
  EXPECT_TRUE(tpsecretRequests().empty()) << "the choice stays on the phone";
}

TEST_F(SyncSettingsTest, ChoosingAnAccountSignedOutSinceTheRowsWereReadChangesNothing) {
  signInNamed("2001");
  signInNamed("2002", false);
  defaults().set("2001", kPreferred);
  // Opened while both accounts exist, so the chooser's rows still include "2002" after it is
  // removed below.
  const auto chooser = openChooser();
  const int other = chooser->users.at(0)->kuid == "2002" ? 0 : 1;
  // Signed out elsewhere: its record and its place in the list are gone.
  ASSERT_TRUE(keyvant::KVKeyChainWrapper::removeItemForKey(
      keyvant::AccountKeychainItems::userRecordKey("2002"), servicestest::kConfiguration.bundleService(),
      servicestest::kConfiguration.extnGroup()));
  keyvant::PVUserHandler::storeKUIDsList({"2001"});
  chooser->didSelectRow(*chooser->tableAccounts.lock(), {0, other});
  // Row 7 lies beyond the list whether it holds two users or one, and the tap must be ignored.
  chooser->didSelectRow(*chooser->tableAccounts.lock(), {0, 7});
  drainMain();
  EXPECT_FALSE(shownPopUp());
  // The tap on the stale row made the chooser read its accounts again, leaving "2001".
  EXPECT_EQ(chooser->users.size(), 1u);
  EXPECT_EQ(defaults().stringForKey(kPreferred), "2001");
}

}  // namespace
}  // namespace authenticatortest
