#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "app/MultiUserUtil/AccountSignIn.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "deviceshell/DeviceShell.h"
#include "localkelo/analytics/AnalyticsService.h"
#include "localkelo/analytics/FeedbackService.h"
#include "platform/foundation/UserDefaults.h"
#include "search_ui/UserPrefManager.h"
#include "tests/app/shell/TwoAccountRoadFixture.h"

namespace signouttest {
namespace {

constexpr std::int64_t kAsha = 1001;
constexpr std::int64_t kRavi = 1002;

// Asha's sign-out from the settings: this phone is her primary device, so her card turns MFA off first.
constexpr const char* kAshaSignsOut =
    "tap Settings\nrow \"Sign out\"\ntap switchDisableMFA\ntap \"TURN OFF\"\nwait\ntap buttonSignout\nwait\n";
// The chooser left after Asha's sign-out makes Ravi current; the phone's tours, passed, stay passed.
constexpr const char* kChooseRaviAfterwards = "row \"Ravi Kumar\"\nwait\n";
constexpr const char* kFeedbackForm = "shake\nalert Feedback\nwait\n";
constexpr const char* kScanExampleCode =
    "tap Add\nrow 0\nscan "
    "\"otpauth://totp/Example:alice@example.com?secret=JBSWY3DPEHPK3PXP&issuer=Example\"\n";
constexpr const char* kScanOtherCode =
    "tap Add\nrow 0\nscan \"otpauth://totp/Other:bob@example.com?secret=KRSXG5CTMVRXEZLU&issuer=Other\"\n";

using SignOutRoadTest = shelltest::TwoAccountRoadTest;

struct SignedOutUser {
  const char* name;
  // Ends once Asha has signed out.
  std::string road;
  // Then the account the app goes on with, if any, and the sender its feedback form shows.
  std::string next;
  const char* nextSender;
};

class SignedOutUserRoads : public SignOutRoadTest, public ::testing::WithParamInterface<SignedOutUser> {};

// Once Asha has signed out, the feedback form no longer sends as her, also after a relaunch; the
// account the app goes on with sends as itself.
TEST_P(SignedOutUserRoads, TheAnalyticsUserGoesWithTheAccount) {
  const auto& road = GetParam();
  const auto run = runRoad(road.road + kFeedbackForm +
                           "screen\ntype feedbackTextView \"After the sign-out\"\n"
                           "tap Send\nalert OK\nwait\n" +
                           road.next + kFeedbackForm);
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  const auto signedOut = lastStep(run.output, "screen");
  EXPECT_NE(signedOut.find("Label \"Anonymous\""), std::string::npos) << signedOut;
  EXPECT_EQ(signedOut.find("asha@kelo.test"), std::string::npos) << signedOut;
  const auto reports = kelo.analyticsService().feedback().reports();
  ASSERT_EQ(reports.size(), 1U) << run.output;
  EXPECT_NE(reports.front().mam.value_or(""), "asha@kelo.test");
  const auto next = lastStep(run.output, "wait");
  EXPECT_NE(next.find(road.nextSender), std::string::npos) << next;
  EXPECT_EQ(next.find("asha@kelo.test"), std::string::npos) << next;
}

INSTANTIATE_TEST_SUITE_P(
    Roads, SignedOutUserRoads,
    ::testing::Values(SignedOutUser{"TheLastAccount",
                                    std::string(SignOutRoadTest::kAshaSignsIn) + kAshaSignsOut, "relaunch\n",
                                    "Label \"Anonymous\""},
                      SignedOutUser{"TheCurrentOfTwo",
                                    std::string(SignOutRoadTest::kAshaSignsIn) +
                                        SignOutRoadTest::kRaviSignsIn + SignOutRoadTest::kChooseAsha +
                                        kAshaSignsOut,
                                    kChooseRaviAfterwards, "TextField \"ravi@kelo.test\""}),
    [](const auto& info) { return std::string(info.param.name); });

struct CodesAtSignOut {
  const char* name;
  // Ends with Asha's sign-out card up.
  std::string road;
  // After the sign-out, to the codes list.
  std::string then;
  bool told;
  // What the codes list shows then.
  const char* codesShown;
};

class CodesAtSignOutRoads : public SignOutRoadTest, public ::testing::WithParamInterface<CodesAtSignOut> {};

// The last account's sign-out takes the phone's codes along, a guest's too: its card says so first,
// with how many. Another account staying signed in keeps them, and the card says nothing of them.
TEST_P(CodesAtSignOutRoads, TheCardSaysWhenThePhonesCodesGoWithTheAccount) {
  const auto& road = GetParam();
  const auto run = runRoad(road.road +
                           "screen\ntap switchDisableMFA\ntap \"TURN OFF\"\nwait\ntap buttonSignout\n"
                           "wait\n" +
                           road.then);
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  const auto card = lastStep(run.output, "screen");
  ASSERT_NE(card.find("PVLogoutPopUpController"), std::string::npos) << card;
  EXPECT_EQ(card.find("2 codes on this phone will be removed with this last account.") != std::string::npos,
            road.told)
      << card;
  const auto codes = lastStep(run.output, "tap Authenticator");
  EXPECT_NE(codes.find(road.codesShown), std::string::npos) << codes;
}

INSTANTIATE_TEST_SUITE_P(
    Roads, CodesAtSignOutRoads,
    ::testing::Values(CodesAtSignOut{"AGuestsCodesWithTheLastAccount",
                                     std::string("tap \"Continue as guest\"\nwait\ntap Authenticator\n") +
                                         kScanExampleCode + "tap coachMarkHint\ntap coachMarkHint\n" +
                                         kScanOtherCode + "tap Home\n" + SignOutRoadTest::kAshaSignsIn +
                                         "tap Settings\nrow \"Sign out\"\n",
                                     "tap \"Continue as guest\"\nwait\ntap Authenticator\n", true,
                                     "Label \"No accounts yet\""},
                      CodesAtSignOut{"AnotherAccountStays",
                                     std::string(SignOutRoadTest::kAshaSignsIn) + "tap Authenticator\n" +
                                         kScanExampleCode + "tap coachMarkHint\ntap coachMarkHint\n" +
                                         kScanOtherCode + SignOutRoadTest::kRaviSignsIn +
                                         SignOutRoadTest::kChooseAsha + "tap Settings\nrow \"Sign out\"\n",
                                     std::string(kChooseRaviAfterwards) + "tap Authenticator\n", false,
                                     "Example"}),
    [](const auto& info) { return std::string(info.param.name); });

// Asha's sign-out leaves Ravi's search settings as he set them; her own go with her.
TEST_F(SignOutRoadTest, AnotherAccountsSearchSettingsStay) {
  const auto run = runRoad(std::string(kAshaOnHomeCommands) + kRaviSignsIn + kSearchSettings +
                           "tap settingsSwitch in \"Highlight matching words in the search results\"\n"
                           "row \"Default App to Search\"\nwait\nrow Helpa\nback\nwait\nback\nwait\n"
                           "tap searchsdk-back\nwait\n" +
                           kChooseAsha + kAshaSignsOut + kChooseRaviAfterwards + kSearchSettings);
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  const auto settings = lastStep(run.output, "alert \"Search Settings\"");
  EXPECT_NE(settings.find("Label \"Default App to Search\"\n          Label \"Helpa\""), std::string::npos)
      << settings;
  EXPECT_NE(settings.find("Label \"Highlight matching words in the search results\"\n          Switch "
                          "\"settingsSwitch\" off"),
            std::string::npos)
      << settings;
  const auto results = run.output.substr(run.output.rfind("> type searchQueryBar \"report\""));
  EXPECT_EQ(between(results, "type searchQueryBar", "tap searchsdk-more").find("(marked"), std::string::npos)
      << results;
  const auto& defaults = platform::UserDefaults::standard();
  const auto orderKey = [](std::int64_t account) {
    return searchkit::UserPrefManager::preferenceKey("ServiceOrder_", account);
  };
  EXPECT_TRUE(defaults.object(orderKey(kRavi)));
  EXPECT_FALSE(defaults.object(orderKey(kAsha))) << "Asha's own settings go with her";
}

// Asha, then Ravi, then Asha again sign in at the accounts server's page.
class SignInAgainRoadTest : public SignOutRoadTest {
 public:
  static constexpr const char* kAshaSignsInAgain = "tap Add\nwait\n";

 protected:
  SignInAgainRoadTest() {
    for (const char* kuid : {"1001", "1002", "1001"}) server().signIns().queue(kuid);
  }
  // Her own sign-in, the one she made again, is on the phone and current.
  static bool signedInAndCurrent(const std::string& kuid) {
    return keyvant::PVUserHandler::shared()->getUser(kuid) && keyvant::AccountSignIn::of(kuid) &&
           keyvant::PVUserHandler::currentKUID() == kuid;
  }
};

// Asha signs out from the settings (this phone is her primary device: her card turns MFA off first),
// and the server holds its answer. It signed her out already: home's refresh meets the end of her
// session and says so, and OK leaves the chooser.
constexpr const char* kAshasHeldSignOutAndHerSessionsEnd =
    "accounts-server hold /logout\ntap Settings\nrow \"Sign out\"\ntap switchDisableMFA\ntap \"TURN OFF\"\nwait\n"
    "tap buttonSignout\nwait\ntap Home\npull-to-refresh\nwait\ntap OK\nwait\n";

struct LateSignOutAnswer {
  const char* name;
  // From the chooser Asha's sign-out left.
  std::string meanwhile;
  const char* stays;
  const char* staysEmail;
};

class LateSignOutAnswerRoads : public SignInAgainRoadTest, public ::testing::WithParamInterface<LateSignOutAnswer> {};

// The answer to a sign-out that comes once the account has left the phone otherwise acts on
// nothing: the account chosen meanwhile stays current on its home, as does the same account signed
// in again; nothing is said of it.
TEST_P(LateSignOutAnswerRoads, ActsOnNothingTheAccountLeftBehind) {
  const auto& road = GetParam();
  const auto run = runRoad(std::string(kAshaSignsIn) + kRaviSignsIn + kChooseAsha + kAshasHeldSignOutAndHerSessionsEnd +
                           road.meanwhile + "screen\naccounts-server release\nwait\nscreen\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  const auto before = between(run.output, "screen", "accounts-server release");
  ASSERT_NE(before.find(road.staysEmail), std::string::npos) << before;
  const auto after = lastStep(run.output, "screen");
  EXPECT_NE(after.find(road.staysEmail), std::string::npos) << after;
  EXPECT_EQ(after.find("PVAccountChooserViewController"), std::string::npos) << after;
  EXPECT_EQ(after.find("Your session has expired"), std::string::npos) << after;
  EXPECT_TRUE(signedInAndCurrent(road.stays));
  EXPECT_TRUE(keyvant::PVUserHandler::shared()->getUser("1002")) << "Ravi stays signed in";
}

INSTANTIATE_TEST_SUITE_P(
    Roads, LateSignOutAnswerRoads,
    ::testing::Values(LateSignOutAnswer{"AnotherAccountChosen", kChooseRaviAfterwards, "1002", "ravi@kelo.test"},
                      // Her card turned MFA off: signed in again, she passes over the offer to go passwordless.
                      LateSignOutAnswer{"TheSameAccountSignedInAgain",
                                        std::string(SignInAgainRoadTest::kAshaSignsInAgain) + "tap Skip\nwait\n",
                                        "1001", "asha@kelo.test"}),
    [](const auto& info) { return std::string(info.param.name); });

// The server signs Asha out; her request, allowed from the notification, meets it in the extension,
// whose check of her session the server holds. Meanwhile the app meets it too, says so, and she
// signs in again. The held check's verdict was on the session it checked: her new sign-in stands,
// and nothing more is said.
TEST_F(SignInAgainRoadTest, ASessionChecksVerdictLeavesTheSignInMadeMeanwhile) {
  const auto script = device.path() / "road.keyvant";
  std::ofstream(script) << kAshaSignsIn << kRaviSignsIn << kChooseAsha
                        << "accounts-server sign-out 1001\naccounts-server hold /oauth/v2/token\n"
                           "clock +5\nattempt 1001 push --token from-the-notification --no-push\n"
                           "push --extension {\"aps\": {\"alert\": {\"title\": \"Sign-in attempt\"}, \"category\": "
                           "\"SIGNIN_PUSH\"}, \"rfid\": \"tokenid=from-the-notification&kuid=1001&url=https%3A%2F%2F"
                           "accounts.kelo.test\"}\n"
                           "tap Allow\nwait\npull-to-refresh\nwait\ntap OK\nwait\n"
                        << kAshaSignsInAgain << "screen\naccounts-server release\nwait\nscreen\n";
  const auto run = runScriptFile(script, KEYVANT_NOTIFICATION_EXTENSION);
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  const auto before = between(run.output, "screen", "accounts-server release");
  ASSERT_NE(before.find("asha@kelo.test"), std::string::npos) << before;
  const auto after = lastStep(run.output, "screen");
  EXPECT_EQ(after.find("Your session has expired"), std::string::npos) << after;
  EXPECT_NE(after.find("asha@kelo.test"), std::string::npos) << after;
  EXPECT_TRUE(signedInAndCurrent("1001"));
}

}  // namespace
}  // namespace signouttest
