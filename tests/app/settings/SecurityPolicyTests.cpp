/*
 * Checks the security policy screen, where switches for restricted sign-in, the app passcode and
 * MFA ask for a pop-up answer, an owner check or both before a change is made. A test prepares the
 * account, the keychain flag, the owner's answer and any server failure, opens the screen, flips a
 * switch and lets the work settle. It then compares the switch with the stored account, the
 * keychain or the server, and looks at the mode updates sent. Toasts, the overlay and the count of
 * updateHome notifications show how each path ended.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVSecurityPolicyViewController.h"
#include "app/PVSwitch.h"
#include "app/PVUIUtil.h"
#include "platform/device/DeviceProfile.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Label.h"
#include "tests/app/settings/SettingsFixture.h"

namespace settingstest {
namespace {

namespace ui = platform::ui;
using keyvant::PVSecurityPolicyViewController;
using platform::device::OwnerCheckAnswer;

// The device part is built from the account, so kuid "1001" gives a path ending in
// "/device/dt-1001/modeupdate".
std::string securityModeUpdatePath(const std::string& kuid) {
  return signouttest::kSelf + "/device/dt-" + kuid + "/modeupdate";
}

class SecurityPolicyTest : public SettingsFixture {
 protected:
  SecurityPolicyTest() {
    // The observer is added before any test body runs, so an expected count of 0 also covers
    // signing in and opening the screen.
    observation = platform::NotificationCenter::defaultCenter().addObserver(
        "updateHome", nullptr, [this](const platform::Notification&) { ++homeUpdates; });
  }

  // Does not settle after showing the screen, so a test that waits for a reply or an owner check
  // has to call settle() itself.
  std::shared_ptr<PVSecurityPolicyViewController> open() {
    return show(std::make_shared<PVSecurityPolicyViewController>());
  }
  // The answer is kept in the device profile and not in the screen, so it can be changed between
  // two flips of the same test and applies to the checks that follow.
  static void ownerAnswers(OwnerCheckAnswer answer) {
    platform::device::DeviceProfile::update([&](auto& settings) { settings.ownerCheckAnswer = answer; });
  }
  // Flips the switch as a finger does; its value-changed action runs.
  void flip(const char* outlet) { ASSERT_TRUE(screen.toggleSwitch(ui::ViewQuery::outlet(outlet))); }
  static bool isOn(const std::weak_ptr<keyvant::PVSwitch>& toggle) { return toggle.lock()->isOn(); }
  // The overlay put up last, kept after it is taken away.
  static std::shared_ptr<platform::ui::View> lastOverlay() { return keyvant::PVUIUtil::shared()->loadingView(); }
  // PVUIUtil keeps its last overlay after taking it down, so a non-null pointer is not enough;
  // only an overlay that still has a superview is on screen.
  static bool overlayShown() {
    const auto overlay = keyvant::PVUIUtil::shared()->loadingView();
    return overlay && overlay->superview();
  }
  // Collects the parsed bodies of the PUTs for account 1001 only. An empty result means no change
  // was sent for that account, and comparing the whole vector also catches a request sent twice.
  std::vector<nlohmann::json> modeUpdates() {
    std::vector<nlohmann::json> bodies;
    for (const auto& request : requestsTo("PUT", securityModeUpdatePath("1001"))) {
      bodies.push_back(nlohmann::json::parse(request.body));
    }
    return bodies;
  }

  int homeUpdates = 0;
  // Held as long as the fixture, because the callback reaches homeUpdates through the captured
  // this.
  platform::NotificationToken observation;
};

// The first fields after the name are the state to set up; the three mfa fields are what the
// screen must show for it. The restricted and passcode values serve as both, since their switches
// simply repeat them.
struct SecurityLoadCase {
  const char* name;
  signouttest::Security security;
  bool restricted;
  bool passcode;
  bool mfaSwitchOn, mfaSwitchEnabled, mfaRowHidden;
};

// GoogleTest finds this by argument type and prints the case name in a failure message instead of
// the raw bytes of the struct.
void PrintTo(const SecurityLoadCase& each, std::ostream* out) { *out << each.name; }

// The shared fixture is already a test class, so the parameter support is added through
// WithParamInterface next to it.
class SecurityLoadTest : public SecurityPolicyTest, public ::testing::WithParamInterface<SecurityLoadCase> {};

TEST_P(SecurityLoadTest, TheSwitchesAndRowsFollowTheAccountAndThePhone) {
  const auto& row = GetParam();
  signInAccount("1001", row.security);
  editAccount("1001", [&](keyvant::PVUser& user) { user.isRestrictSigninEnabled = row.restricted; });
  // The passcode flag lives in the keychain and not in the account, and like the account it must
  // be set before open(), where the switches are loaded.
  setKeychainFlag(PVSecurityPolicyViewController::kPassCodeKey, row.passcode);
  const auto security = open();
  EXPECT_EQ(isOn(security->switchRestrictSignin), row.restricted);
  EXPECT_EQ(isOn(security->switchPassCode), row.passcode);
  EXPECT_EQ(isOn(security->switchDisableMFA), row.mfaSwitchOn);
  EXPECT_EQ(security->switchDisableMFA.lock()->isEnabled(), row.mfaSwitchEnabled);
  EXPECT_EQ(security->viewDisableMFA.lock()->isHidden(), row.mfaRowHidden);
  EXPECT_FALSE(security->viewRestrictSignIn.lock()->isHidden());
  EXPECT_EQ(security->labelPassCodeSubtitile.lock()->text(),
            row.passcode ? "Keyvant opens only after Face ID or your phone's passcode"
                         : "Lock Keyvant with Face ID or your phone's passcode");
}

// The leading security flags stand for MFA on, primary device and MFA enforced, as the case names
// show. The switch is on when MFA is on and enabled on a primary device; the row is hidden on a
// secondary device or when MFA is enforced. PrimaryEnforced therefore expects true, true, true: on
// and enabled, yet hidden. The case names become part of the test names, so they must be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Accounts, SecurityLoadTest,
    ::testing::Values(SecurityLoadCase{"SecondaryWithMFA", {true, false, false, false}, false, false, true, false, true},
                      SecurityLoadCase{"PrimaryWithMFA", {true, true, false, false}, true, true, true, true, false},
                      SecurityLoadCase{"PrimaryEnforced", {true, true, true, false}, false, false, true, true, true},
                      SecurityLoadCase{"PrimaryWithoutMFA", {false, true, false, false}, false, true, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// An account without MFA on a primary device still shows the row with its switch off; with no
// account at all the row is hidden too.
TEST_F(SecurityPolicyTest, WithoutAnAccountEverySwitchIsOff) {
  const auto security = open();
  EXPECT_FALSE(isOn(security->switchRestrictSignin));
  EXPECT_FALSE(isOn(security->switchDisableMFA));
  EXPECT_TRUE(security->viewDisableMFA.lock()->isHidden());
}

// A passed check moves the flag to the other value and any other answer leaves it at startsOn.
// endsOn is compared with both the switch and the keychain, so the two cannot drift apart.
struct PasscodeCase {
  const char* name;
  bool startsOn;
  OwnerCheckAnswer answer;
  bool endsOn;
  bool toast;
};

void PrintTo(const PasscodeCase& each, std::ostream* out) { *out << each.name; }

class SecurityPasscodeTest : public SecurityPolicyTest, public ::testing::WithParamInterface<PasscodeCase> {};

TEST_P(SecurityPasscodeTest, TheOwnerCheckDecidesTheKeychainFlag) {
  const auto& row = GetParam();
  signInAccount("1001");
  setKeychainFlag(PVSecurityPolicyViewController::kPassCodeKey, row.startsOn);
  ownerAnswers(row.answer);
  const auto security = open();
  flip("switchPassCode");
  // Gives the owner check time to answer. After a refusal the switch, which the flip has already
  // moved, has to be back at its old position.
  settle();
  EXPECT_EQ(isOn(security->switchPassCode), row.endsOn);
  EXPECT_EQ(keychainFlag(PVSecurityPolicyViewController::kPassCodeKey), row.endsOn);
  EXPECT_EQ(toastTexts(), row.toast ? std::vector<std::string>{"The app passcode is on"} : std::vector<std::string>{});
  // The same event is expected last in all four cases, so it is recorded whether the check passes
  // or not.
  EXPECT_EQ(analytics->events.back(), 104);
  // The subtitle keeps its load-time text.
  EXPECT_EQ(security->labelPassCodeSubtitile.lock()->text(),
            row.startsOn ? "Keyvant opens only after Face ID or your phone's passcode"
                         : "Lock Keyvant with Face ID or your phone's passcode");
}

// Both directions are tried with a passed and a refused check. The toast comes only with
// OnAllowed: turning the passcode off succeeds silently, and a refusal shows no toast.
INSTANTIATE_TEST_SUITE_P(Checks, SecurityPasscodeTest,
                         ::testing::Values(PasscodeCase{"OnAllowed", false, OwnerCheckAnswer::allow, true, true},
                                           PasscodeCase{"OnCancelled", false, OwnerCheckAnswer::cancel, false, false},
                                           PasscodeCase{"OffAllowed", true, OwnerCheckAnswer::allow, false, false},
                                           PasscodeCase{"OffDenied", true, OwnerCheckAnswer::deny, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The flip has already moved the switch when the pop-up appears, so CANCEL has to move it back as
// well as send nothing.
TEST_F(SecurityPolicyTest, CancellingTheRestrictPopUpSendsNothing) {
  signInAccount("1001");
  const auto security = open();
  flip("switchRestrictSignin");
  ASSERT_TRUE(tapPopUp("CANCEL"));
  settle();
  EXPECT_FALSE(isOn(security->switchRestrictSignin));
  EXPECT_TRUE(modeUpdates().empty());
  EXPECT_EQ(homeUpdates, 0);
}

TEST_F(SecurityPolicyTest, RestrictingWithoutBiometricsSendsAtOnceAndTheServerAndLaunchSyncAgree) {
  signInAccount("1001");
  const auto security = open();
  flip("switchRestrictSignin");
  const auto shown = popUp();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->primaryActionTitle, "RESTRICT NOW");
  EXPECT_EQ(shown->secondaryActionTitle, "CANCEL");
  // Remembered before the tap because lastOverlay() may return an old overlay; only a different
  // pointer afterwards proves that a new one was put up.
  const auto overlayBefore = lastOverlay();
  ASSERT_TRUE(tapPopUp("RESTRICT NOW"));
  // The switch is refused while the change runs, whether or not an owner check came first.
  const auto restricting = lastOverlay();
  EXPECT_NE(restricting, overlayBefore) << "restricting did not cover the row";
  ASSERT_TRUE(restricting);
  // Looked at before settle(), since the overlay goes away once the change is done. Its superview
  // is the restrict row, so only that row is covered and not the whole screen.
  EXPECT_EQ(restricting->superview(), security->viewRestrictSignIn.lock());
  settle();
  EXPECT_FALSE(overlayShown());
  // Exactly one PUT is expected. The server's record, the switch and the stored account must then
  // agree, and one updateHome is posted.
  EXPECT_EQ(modeUpdates(), (std::vector<nlohmann::json>{{{"modeupdate", {{"restrict_signin", true}}}}}));
  EXPECT_TRUE(server().deviceState().security("1001").restrictSignin);
  EXPECT_TRUE(isOn(security->switchRestrictSignin));
  EXPECT_TRUE(stored("1001")->isRestrictSigninEnabled);
  EXPECT_EQ(homeUpdates, 1);

  // Removing it asks no owner check, covers the row and posts nothing.
  ownerAnswers(OwnerCheckAnswer::deny);
  // The owner's answer is now deny, so if removing the restriction did ask for a check, the change
  // would not go through and the expectations below would fail.
  flip("switchRestrictSignin");
  EXPECT_EQ(popUp()->primaryActionTitle, "REMOVE");
  ASSERT_TRUE(tapPopUp("REMOVE"));
  // The reply may already have taken the overlay away: that one was put up for this tap is what counts.
  EXPECT_NE(lastOverlay(), restricting) << "removing did not cover the row";
  settle();
  EXPECT_FALSE(overlayShown());
  EXPECT_FALSE(server().deviceState().security("1001").restrictSignin);
  EXPECT_FALSE(stored("1001")->isRestrictSigninEnabled);
  // Still 1 from the earlier restriction: removing it posts no updateHome.
  EXPECT_EQ(homeUpdates, 1);
}

TEST_F(SecurityPolicyTest, TheRestrictionIsStoredForTheAccountItWasSentFor) {
  signInAccount("1001");
  // The second account is signed in while 1001 stays the current one, so the request below is sent
  // for 1001.
  signInAccount("2002", {}, false);
  open();
  flip("switchRestrictSignin");
  ASSERT_TRUE(tapPopUp("RESTRICT NOW"));
  // Another account becomes current while the answer is on its way.
  keyvant::PVUserHandler::shared()->setCurrentUserKuid("2002");
  // The reply is handled only here, when 2002 is already current. The result has to be stored
  // under the account remembered from the tap, not under whichever is current on arrival.
  settle();
  EXPECT_TRUE(server().deviceState().security("1001").restrictSignin);
  EXPECT_TRUE(stored("1001")->isRestrictSigninEnabled);
  EXPECT_FALSE(stored("2002")->isRestrictSigninEnabled);
}

TEST_F(SecurityPolicyTest, ABiometricAccountMustPassTheCheckToRestrict) {
  // The fourth flag turns biometrics on. With it, RESTRICT NOW leads to the owner check first, and
  // a cancelled check sends no PUT and puts the switch back.
  signInAccount("1001", {false, false, false, true});
  ownerAnswers(OwnerCheckAnswer::cancel);
  const auto security = open();
  flip("switchRestrictSignin");
  ASSERT_TRUE(tapPopUp("RESTRICT NOW"));
  settle();
  EXPECT_FALSE(isOn(security->switchRestrictSignin));
  EXPECT_TRUE(modeUpdates().empty());
}

// The server's message becomes the toast, and the switch, the stored account and the server all
// keep the old value. One updateHome is still posted, so that notification does not mean the
// restriction succeeded.
TEST_F(SecurityPolicyTest, AFailedRestrictLeavesEverythingAtTheEarlierValue) {
  signInAccount("1001");
  failOnServer("PUT", securityModeUpdatePath("1001"), 500, "Not now");
  const auto security = open();
  flip("switchRestrictSignin");
  ASSERT_TRUE(tapPopUp("RESTRICT NOW"));
  settle();
  EXPECT_EQ(toastTexts(), std::vector<std::string>{"Not now"});
  EXPECT_FALSE(isOn(security->switchRestrictSignin));
  EXPECT_FALSE(stored("1001")->isRestrictSigninEnabled);
  EXPECT_FALSE(server().deviceState().security("1001").restrictSignin);
  EXPECT_EQ(homeUpdates, 1) << "as the app has always done after RESTRICT NOW";
}

// This switch can only turn MFA off. With MFA already off, flipping it on springs back without a
// pop-up answer, a request or an overlay left behind.
TEST_F(SecurityPolicyTest, TurningTheDisableSwitchOnSendsNothing) {
  signInAccount("1001", {false, true, false, false});
  const auto security = open();
  flip("switchDisableMFA");
  settle();
  EXPECT_FALSE(isOn(security->switchDisableMFA));
  EXPECT_TRUE(modeUpdates().empty());
  EXPECT_FALSE(overlayShown());
}

// With biometrics on, a denied check ends the attempt before any PUT. The toast tells the person
// why the switch went back to on.
TEST_F(SecurityPolicyTest, AFailedCheckKeepsMFAOnWithAToast) {
  signInAccount("1001", {true, true, false, true});
  ownerAnswers(OwnerCheckAnswer::deny);
  const auto security = open();
  flip("switchDisableMFA");
  settle();
  EXPECT_TRUE(isOn(security->switchDisableMFA));
  EXPECT_EQ(toastTexts(), std::vector<std::string>{"Verify Face ID to disable MFA"});
  EXPECT_TRUE(modeUpdates().empty());
  EXPECT_FALSE(overlayShown());
}

TEST_F(SecurityPolicyTest, DisablingMFAHidesTheRowAndRefreshesTheAccount) {
  signInAccount("1001", {true, true, false, true});
  const auto security = open();
  flip("switchDisableMFA");
  // The home update is the last step to wait for, after the PUT and the refresh of the account, so
  // the test pumps until it arrives before it settles and compares.
  pumpUntil([&] { return homeUpdates > 0; });
  settle();
  EXPECT_EQ(modeUpdates(), (std::vector<nlohmann::json>{{{"modeupdate", {{"mode", 0}}}}}));
  EXPECT_FALSE(isOn(security->switchDisableMFA));
  // The row disappears once MFA has been turned off here, whereas a screen opened for a primary
  // account without MFA shows it with the switch off.
  EXPECT_TRUE(security->viewDisableMFA.lock()->isHidden());
  EXPECT_EQ(homeUpdates, 1);
  EXPECT_EQ(analytics->events.back(), 106);
}

// Without biometrics no owner check guards the switch: the person confirms in a pop-up first.
struct DisableConfirmCase {
  const char* name;
  const char* tapped;
  // Decides every expectation after the tap: true means no request, no home update and a visible
  // row, false means one PUT with mode 0, one home update and a hidden row.
  bool mfaStaysOn;
};

void PrintTo(const DisableConfirmCase& each, std::ostream* out) { *out << each.name; }

class SecurityDisableConfirmTest : public SecurityPolicyTest,
                                   public ::testing::WithParamInterface<DisableConfirmCase> {};

TEST_P(SecurityDisableConfirmTest, NothingIsSentBeforeThePopUpIsAnswered) {
  const auto& row = GetParam();
  signInAccount("1001", {true, true, false, false});
  const auto security = open();
  flip("switchDisableMFA");
  // Settling before the checks lets anything sent too early reach the server, so an empty list of
  // updates shows that the screen is really waiting for the answer.
  settle();
  const auto shown = popUp();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->primaryActionTitle, "TURN OFF");
  EXPECT_EQ(shown->secondaryActionTitle, "CANCEL");
  EXPECT_TRUE(modeUpdates().empty());
  EXPECT_FALSE(overlayShown());

  ASSERT_TRUE(tapPopUp(row.tapped));
  // Only TURN OFF leads to a home update. After CANCEL none is coming, so there is nothing to wait
  // for beyond settle().
  if (!row.mfaStaysOn) pumpUntil([&] { return homeUpdates > 0; });
  settle();
  EXPECT_EQ(isOn(security->switchDisableMFA), row.mfaStaysOn);
  EXPECT_EQ(security->viewDisableMFA.lock()->isHidden(), !row.mfaStaysOn);
  const std::vector<nlohmann::json> turnedOff{{{"modeupdate", {{"mode", 0}}}}};
  EXPECT_EQ(modeUpdates(), row.mfaStaysOn ? std::vector<nlohmann::json>() : turnedOff);
  EXPECT_EQ(homeUpdates, row.mfaStaysOn ? 0 : 1);
  EXPECT_FALSE(overlayShown());
}

INSTANTIATE_TEST_SUITE_P(Answers, SecurityDisableConfirmTest,
                         ::testing::Values(DisableConfirmCase{"CancelKeepsMFA", "CANCEL", true},
                                           DisableConfirmCase{"TurnOffSends", "TURN OFF", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A failed disable reports the server's message in an alert, not in a toast, and posts no
// updateHome; a failed restriction does both the other way round.
TEST_F(SecurityPolicyTest, AFailedDisableShowsTheAlertAndKeepsTheRow) {
  signInAccount("1001", {true, true, false, false});
  failOnServer("PUT", securityModeUpdatePath("1001"), 500, "MFA stays");
  const auto security = open();
  flip("switchDisableMFA");
  ASSERT_TRUE(tapPopUp("TURN OFF"));
  settle();
  // The alert has to be the topmost screen. With anything else on top the cast gives null and the
  // test stops at the assertion.
  const auto alert = std::dynamic_pointer_cast<ui::AlertController>(screen.topMostScreen());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->message(), "MFA stays");
  EXPECT_TRUE(isOn(security->switchDisableMFA));
  EXPECT_FALSE(security->viewDisableMFA.lock()->isHidden());
  EXPECT_FALSE(overlayShown());
  EXPECT_EQ(homeUpdates, 0);
}

// Without a device record the client answers with an error at once: the overlay goes and the
// switch goes back.
TEST_F(SecurityPolicyTest, WithoutADeviceRecordTheScreensTakeTheErrorRoad) {
  signInAccount("1001", {true, true, false, false});
  editAccount("1001", [](keyvant::PVUser& user) { user.device.reset(); });
  const auto security = open();
  const auto toggle = security->switchDisableMFA.lock();
  // Sets the switch and calls its action directly instead of going through flip().
  toggle->setOn(false);
  security->switchedDisableMFA(*toggle);
  ASSERT_TRUE(tapPopUp("TURN OFF"));
  settle();
  EXPECT_TRUE(isOn(security->switchDisableMFA));
  EXPECT_FALSE(overlayShown());
  // The alert from the failed disable has to be closed before the restrict switch can be flipped.
  ASSERT_TRUE(screen.tapAlertAction("OK"));
  flip("switchRestrictSignin");
  ASSERT_TRUE(tapPopUp("RESTRICT NOW"));
  settle();
  EXPECT_FALSE(isOn(security->switchRestrictSignin));
  EXPECT_FALSE(overlayShown());
  // Covers both attempts: neither the disable nor the restriction may send a PUT when the account
  // has no device record.
  EXPECT_TRUE(modeUpdates().empty());
}

}  // namespace
}  // namespace settingstest
