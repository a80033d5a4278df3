/*
 * Drives the sign-out card shown for an account whose phone is its primary device with MFA on.
 * Each test signs accounts in on the fixture's phone and server, asks PVAccountHandler to log one
 * out, then works the card that appears by its identifiers and button titles. Results are read in
 * several places: the card's own views, the requests sent, the server's mode for the account and
 * the record stored on the phone. MFA on reads as server mode 1 and stored modePref 0, and MFA off
 * as 0 and -1. The order matters: sign-out stays out of reach until the switch has turned MFA off.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/MultiUserUtil/PVUser.h"
#include "app/PVAccountHandler.h"
#include "app/PVLogoutPopUpController.h"
#include "app/PVSwitch.h"
#include "platform/auth/OwnerCheckPrompt.h"
#include "platform/device/DeviceProfile.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "tests/app/services/CompletionProbe.h"
#include "tests/app/signout/SignOutFixture.h"

namespace signouttest {
namespace {

using keyvant::PVAccountHandler;
using keyvant::PVLogoutPopUpController;
using ErrorProbe = servicestest::CompletionProbe<std::optional<platform::Error>>;
using platform::ui::ViewQuery;

// The fixture's device tokens are "dt-" plus the kuid, so "1001" gives a path ending in
// /device/dt-1001/modeupdate. An account's requests can therefore be told apart by path alone.
std::string modeUpdatePath(const std::string& kuid) { return kSelf + "/device/dt-" + kuid + "/modeupdate"; }

// Shares one completion probe and one count of "updateHome" notifications between the tests of the
// card. The count starts at 0 for each test, since gtest builds a new fixture object every time.
class SignOutCardTest : public SignOutFixture {
 protected:
  SignOutCardTest() {
    observation = platform::NotificationCenter::defaultCenter().addObserver(
        "updateHome", nullptr, [this](const platform::Notification&) { ++homeUpdates; });
  }

  // The card over the window's screen for `kuid`: as the current account or as the given one.
  std::shared_ptr<PVLogoutPopUpController> openCard(const std::string& kuid, bool given = false) {
    // Both overloads get the same probe, so a test can wait for the sign-out without knowing which
    // one was used.
    if (given) {
      PVAccountHandler::shared()->logout(appRoot(), stored(kuid), probe.callback());
    } else {
      PVAccountHandler::shared()->logout(appRoot(), probe.callback());
    }
    // Queued main-thread work has to run before the card is looked up. Callers assert on the
    // returned pointer before they use it.
    drainMain();
    return presented<PVLogoutPopUpController>();
  }
  // Clears the preset answer to the owner check, so the prompt stays up until the test answers it.
  // Call it before the step that raises the prompt.
  static void ownerWaits() {
    platform::device::DeviceProfile::update(
        [](platform::device::DeviceSettings& settings) { settings.ownerCheckAnswer.reset(); });
  }
  // Takes the spinner's stop as the sign that the server has answered, then drains the main queue
  // so that follow-up work is done too. The wait ends at once if the spinner isn't turning, so
  // call it only after the step that starts the request. A failed ASSERT leaves just this helper,
  // and the calling test goes on.
  void awaitDisableAnswer(const PVLogoutPopUpController& card) {
    ASSERT_TRUE(pumpUntil([&] { return !card.activityIndicator.lock()->isAnimating(); }));
    drainMain();
  }
  // True only when the button both ignores touches and is drawn at alpha 0.3. A false answer means
  // that at least one of the two no longer holds.
  bool signOutDimmed(const PVLogoutPopUpController& card) const {
    const auto button = card.buttonSignout.lock();
    return !button->isUserInteractionEnabled() && button->alpha() == 0.3;
  }

  ErrorProbe probe;
  int homeUpdates = 0;
  // Declared after the counter, so it is destroyed before the counter that its callback
  // increments.
  platform::NotificationToken observation;
};

TEST_F(SignOutCardTest, KeepsTheSignOutButtonDeafWhileMFAIsOn) {
  signInAccount("1001", {.mfa = true, .primary = true});
  const auto card = openCard("1001");
  ASSERT_TRUE(card);
  EXPECT_TRUE(signOutDimmed(*card));
  // The tap must report failure: the button is on the card but doesn't take touches. The checks
  // below then show that the same card is still up and that no logout request went out.
  EXPECT_FALSE(screen.tap(ViewQuery::identifier("buttonSignout")));
  drainMain();
  EXPECT_EQ(presentedOverRoot(), card);
  EXPECT_TRUE(card->switchDisableMFA.lock()->isOn());
  EXPECT_FALSE(card->switchDisableMFA.lock()->isHidden());
  EXPECT_TRUE(card->activityIndicator.lock()->isHidden());
  EXPECT_EQ(card->labelDisableMFA.lock()->text(), "Turn off MFA");
  EXPECT_EQ(
      card->labelDescription.lock()->text(),
      "This phone is the primary device of the account. Turn off MFA before you sign out, or you will not "
      "be able to sign in.");
  EXPECT_TRUE(requestsTo(kSelf + "/device/dt-1001/logout").empty());
}

// With the policy enforced the person has no way to turn MFA off here, so the switch is hidden,
// sign-out stays dimmed and the text points to the administrator instead.
TEST_F(SignOutCardTest, AnEnforcedPolicyHidesTheSwitch) {
  signInAccount("1001", {.mfa = true, .primary = true, .enforced = true});
  const auto card = openCard("1001");
  ASSERT_TRUE(card);
  EXPECT_TRUE(card->switchDisableMFA.lock()->isHidden());
  EXPECT_TRUE(signOutDimmed(*card));
  EXPECT_EQ(
      card->labelDescription.lock()->text(),
      "Your organisation requires MFA for this account. Ask your administrator to turn it off before you "
      "sign out of this primary device.");
}

// The card works on the account it names, current or not: the request, the stored record and the
// sign-out are that account's.

class DisableThenSignOutTable : public SignOutCardTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DisableThenSignOutTable, TurnsMFAOffForTheNamedAccountThenSignsItOut) {
  const bool otherAccount = GetParam();
  const std::string named = otherAccount ? "2002" : "1001";
  signInAccount("1001", {.mfa = true, .primary = true});
  // The last argument keeps 1001 as the current account, so the card for 2002 is about an account
  // that isn't current.
  if (otherAccount) signInAccount("2002", {.mfa = true, .primary = true}, false);
  const auto card = openCard(named, otherAccount);
  ASSERT_TRUE(card);

  ASSERT_TRUE(screen.toggleSwitch(ViewQuery::identifier("switchDisableMFA")));
  ASSERT_TRUE(screen.tap(ViewQuery::title("TURN OFF")));
  awaitDisableAnswer(*card);

  // Exactly one PUT may go to the named account's path, carrying that account's own token: for
  // "2002" the header ends in at-2002 and the path holds dt-2002.
  const auto requests = requestsTo("PUT", modeUpdatePath(named));
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].header("Authorization"), "Kelo-oauthtoken at-" + named);
  EXPECT_EQ(nlohmann::json::parse(requests[0].body), (nlohmann::json{{"modeupdate", {{"mode", 0}}}}));
  EXPECT_EQ(server().deviceState().security(named).mode, 0);
  EXPECT_EQ(server().deviceState().security(named).modePref, -1);
  EXPECT_EQ(stored(named)->modePref, -1);
  EXPECT_FALSE(stored(named)->isBiometric);
  EXPECT_EQ(homeUpdates, 1);
  if (otherAccount) {
    // 1001 has MFA on as well, so a change applied to the current account instead of the named one
    // would show up here.
    EXPECT_EQ(stored("1001")->modePref, 0) << "the current account keeps its MFA";
    EXPECT_EQ(server().deviceState().security("1001").mode, 1);
  }

  // After success the switch stays visible but off and locked, so MFA can't be turned on again
  // from this card, while the sign-out button becomes usable.
  const auto toggle = card->switchDisableMFA.lock();
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(toggle->isHidden());
  EXPECT_FALSE(toggle->isUserInteractionEnabled());
  EXPECT_FALSE(signOutDimmed(*card));

  ASSERT_TRUE(screen.tap(ViewQuery::identifier("buttonSignout")));
  // The probe was handed to logout when the card was opened. An empty error in it means that the
  // sign-out succeeded.
  ASSERT_TRUE(pumpUntil([this] { return probe.called(); }));
  EXPECT_FALSE(probe.value<0>());
  EXPECT_FALSE(presentedOverRoot());
  EXPECT_EQ(requestsTo(kSelf + "/device/dt-1001/logout").size(), 1u);
  EXPECT_FALSE(stored(named));
  EXPECT_EQ(currentKuid(), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Accounts, DisableThenSignOutTable, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "NotCurrent" : "Current"; });

// Without biometrics no owner check stands between the switch and MFA off at the server: the card
// asks first, and only its answer turns MFA off. The card's Cancel afterwards changes nothing.

struct QuestionAnswer {
  // The title of the button to tap, which must match the text on screen exactly.
  const char* answer;
  bool turnsOff;
};

class QuestionTable : public SignOutCardTest, public ::testing::WithParamInterface<QuestionAnswer> {};

TEST_P(QuestionTable, TheSwitchTurnsMFAOffOnlyWhenThePersonConfirms) {
  const auto& [answer, turnsOff] = GetParam();
  signInAccount("1001", {.mfa = true, .primary = true});
  const auto card = openCard("1001");
  ASSERT_TRUE(card);

  ASSERT_TRUE(screen.toggleSwitch(ViewQuery::identifier("switchDisableMFA")));
  EXPECT_TRUE(requestsTo("PUT", modeUpdatePath("1001")).empty()) << "nothing goes before the answer";
  EXPECT_TRUE(screen.find(ViewQuery::text("Turn off MFA?")));
  EXPECT_TRUE(screen.find(ViewQuery::text("Sign-ins to your account will no longer ask for a second step.")));
  ASSERT_TRUE(screen.tap(ViewQuery::title(answer)));
  // Only a confirmed answer starts a request and so the spinner. After CANCEL there is nothing to
  // wait for but queued main-thread work.
  if (turnsOff) awaitDisableAnswer(*card);
  drainMain();
  EXPECT_EQ(requestsTo("PUT", modeUpdatePath("1001")).size(), turnsOff ? 1u : 0u);
  EXPECT_EQ(card->switchDisableMFA.lock()->isOn(), !turnsOff);
  EXPECT_EQ(signOutDimmed(*card), !turnsOff);

  // Closing the card neither undoes the change nor completes the sign-out: after TURN OFF the
  // server's mode stays 0 and modePref -1, after CANCEL they stay 1 and 0, and the probe is not
  // called in either case.
  ASSERT_TRUE(screen.tap(ViewQuery::identifier("buttonCancel")));
  drainMain();
  EXPECT_FALSE(presentedOverRoot());
  EXPECT_EQ(server().deviceState().security("1001").mode, turnsOff ? 0 : 1);
  EXPECT_EQ(stored("1001")->modePref, turnsOff ? -1 : 0);
  EXPECT_EQ(homeUpdates, turnsOff ? 1 : 0);
  EXPECT_FALSE(probe.called());
  EXPECT_TRUE(requestsTo(kSelf + "/device/dt-1001/logout").empty());
}

INSTANTIATE_TEST_SUITE_P(Answers, QuestionTable,
                         ::testing::Values(QuestionAnswer{"TURN OFF", true}, QuestionAnswer{"CANCEL", false}),
                         [](const auto& info) { return info.param.turnsOff ? "TurnOff" : "Cancel"; });

// An account with biometrics asks the owner before MFA goes.

class OwnerCheckTable : public SignOutCardTest, public ::testing::WithParamInterface<bool> {};

TEST_P(OwnerCheckTable, DisablesOnlyForTheOwner) {
  const bool ownerPasses = GetParam();
  signInAccount("1001", {.mfa = true, .primary = true});
  // Only 2002 has biometrics, and it isn't current, so the prompt has to follow from the card's
  // account and not from the current one.
  signInAccount("2002", {.mfa = true, .primary = true, .biometric = true}, false);
  ownerWaits();
  const auto card = openCard("2002", true);
  ASSERT_TRUE(card);
  ASSERT_TRUE(screen.toggleSwitch(ViewQuery::identifier("switchDisableMFA")));
  ASSERT_TRUE(pumpUntil([] { return platform::auth::OwnerCheckPrompt::shared().isShowing(); }));
  EXPECT_EQ(platform::auth::OwnerCheckPrompt::shared().shownReason(), "Authenticate");
  EXPECT_TRUE(requestsTo("PUT", modeUpdatePath("2002")).empty());

  ASSERT_TRUE(platform::auth::OwnerCheckPrompt::shared().answer(
      ownerPasses ? platform::device::OwnerCheckAnswer::allow : platform::device::OwnerCheckAnswer::deny));
  // The request and the record's update follow the prompt's answer asynchronously, so the test
  // polls the stored modePref until it turns from 0 to -1. The checks after this block are for a
  // denial only.
  if (ownerPasses) {
    ASSERT_TRUE(pumpUntil([&] { return stored("2002")->modePref == -1; }));
    EXPECT_EQ(requestsTo("PUT", modeUpdatePath("2002")).size(), 1u);
    return;
  }
  ASSERT_TRUE(pumpUntil([this] { return toastShows("Verification failed"); }));
  EXPECT_TRUE(card->switchDisableMFA.lock()->isOn());
  EXPECT_TRUE(signOutDimmed(*card));
  EXPECT_TRUE(requestsTo("PUT", modeUpdatePath("2002")).empty());
  EXPECT_EQ(stored("2002")->modePref, 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, OwnerCheckTable, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Allowed" : "Denied"; });

TEST_F(SignOutCardTest, AFailedDisableLeavesMFAOnAndSaysWhy) {
  signInAccount("1001", {.mfa = true, .primary = true});
  // Set up before the switch is used, so that the PUT gets a 500 whose message the card is
  // expected to show in a toast.
  failOnServer("PUT", modeUpdatePath("1001"), 500, "MFA cannot change now");
  const auto card = openCard("1001");
  ASSERT_TRUE(card);
  ASSERT_TRUE(screen.toggleSwitch(ViewQuery::identifier("switchDisableMFA")));
  ASSERT_TRUE(screen.tap(ViewQuery::title("TURN OFF")));
  awaitDisableAnswer(*card);
  EXPECT_TRUE(toastShows("MFA cannot change now"));
  EXPECT_TRUE(card->switchDisableMFA.lock()->isOn());
  EXPECT_FALSE(card->switchDisableMFA.lock()->isHidden());
  EXPECT_TRUE(card->activityIndicator.lock()->isHidden());
  EXPECT_TRUE(signOutDimmed(*card));
  EXPECT_EQ(stored("1001")->modePref, 0);
  // The home screen is told only of a real change, so a failed one posts no "updateHome".
  EXPECT_EQ(homeUpdates, 0);
}

}  // namespace
}  // namespace signouttest
