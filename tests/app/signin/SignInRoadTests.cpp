#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <ostream>
#include <string>

#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/Utils/KVKeyChainWrapper.h"
#include "deviceshell/DeviceShell.h"
#include "deviceshell/ShellServers.h"
#include "localkelo/accounts/AccountsReplies.h"
#include "localkelo/accounts/SignInEndpoints.h"
#include "platform/security/Keychain.h"
#include "tests/app/shell/DemoScriptFixture.h"

namespace signintest {
namespace {

// The sign-in as a person takes it from the welcome screen of a fresh phone, against the accounts
// server as the device shell prepares it.
class SignInRoadTest : public shelltest::DemoScriptTest {
 public:
  SignInRoadTest() {
    deviceshell::ShellServers::prepareForSignIn(server());
    bindAnalyticsSDK();
  }

  // The page waits with a link that leads back to the app, as the server's redirect would.
  void pageWithLinkBack() {
    const auto back = "kkvmdm://?access_token=page-token&accounts-server=" + kelo.accounts().baseURL() +
                      "&location=us";
    kelo.accounts().handle("GET", localkelo::SignInEndpoints::kPagePath, [back](const auto&) {
      return localkelo::Response{200, "<html><a href=\"" + back + "\">Continue</a></html>", "text/html", {}};
    });
  }
};

// However the grant request fails, the sign-in ends in the alert whose OK leads back to where the
// person started, and nothing of the account is kept.
struct GrantFailure {
  const char* name;
  std::function<void(SignInRoadTest&)> arrange;
  const char* road;
  // What failed, as the alert's title says it.
  const char* says;
};

void PrintTo(const GrantFailure& failure, std::ostream* out) { *out << failure.name; }

class SignInGrantFailureTest : public SignInRoadTest, public ::testing::WithParamInterface<GrantFailure> {
 public:
  localkelo::Server& accounts() { return kelo.accounts(); }
};

TEST_P(SignInGrantFailureTest, EndsInTheAlertWhoseOKLeadsBack) {
  GetParam().arrange(*this);
  const auto run = runRoad(std::string(GetParam().road) + "alert OK\nnetwork online\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto failed = between(run.output, "wait", "alert OK");
  EXPECT_NE(failed.find("Alert \"" + std::string(GetParam().says) + "\"\n  Message \"Login failed\""),
            std::string::npos)
      << failed;
  const auto after = between(run.output, "alert OK");
  EXPECT_EQ(after.find("PVLoginSafariViewController"), std::string::npos) << after;
  EXPECT_NE(after.find("Button \"Sign in\""), std::string::npos) << after;
  EXPECT_FALSE(keyvant::PVUserHandler::getKUIDsList());
}

// What a reply the server did not shape says, whatever its status or bytes.
constexpr const char* kNoAnswer = "The Accounts Server Did Not Answer The Sign-in";

void answerGrant(SignInRoadTest& test, localkelo::Response answer) {
  static_cast<SignInGrantFailureTest&>(test).accounts().handle(
      "POST", localkelo::SignInEndpoints::kGrantPath, [answer](const auto&) { return answer; });
}

INSTANTIATE_TEST_SUITE_P(
    Grants, SignInGrantFailureTest,
    ::testing::Values(
        GrantFailure{"Refused",
                     [](SignInRoadTest& test) {
                       answerGrant(test, localkelo::AccountsReplies::json(500, {{"status_code", 500}}));
                     },
                     "tap \"Sign in\"\nwait\n", kNoAnswer},
        GrantFailure{"ServerErrorWithoutABody",
                     [](SignInRoadTest& test) { answerGrant(test, {500, "", "text/plain", {}}); },
                     "tap \"Sign in\"\nwait\n", kNoAnswer},
        GrantFailure{"NotJSON",
                     [](SignInRoadTest& test) {
                       answerGrant(test, {200, "<html>Service unavailable</html>", "text/html", {}});
                     },
                     "tap \"Sign in\"\nwait\n", kNoAnswer},
        GrantFailure{"OfflineAtThatMoment", [](SignInRoadTest& test) { test.pageWithLinkBack(); },
                     "tap \"Sign in\"\nwait\nnetwork offline\ntap Continue\nwait\n",
                     "The Internet Connection Appears To Be Offline."}),
    [](const auto& info) { return std::string(info.param.name); });

// The account is stored when its first refresh fails at the end of the sign-in: the sign-in says
// so and asks again, rather than waiting under its overlay with no way on.
TEST_F(SignInRoadTest, ARefreshThatFailsAtTheEndIsAskedAgain) {
  kelo.accounts().answerNext("GET", "/api/v1/account/self/user/self/device/*",
                             {localkelo::AccountsReplies::json(500, {{"status_code", 500}})});
  const auto run = runRoad("tap \"Sign in\"\nwait\ntap \"Try again\"\nwait\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  const auto failed = between(run.output, "wait", "tap \"Try again\"");
  EXPECT_NE(failed.find("Label \"Your account could not be loaded\"\n  Label \"Bad response\"\n  Button \"Try again\""),
            std::string::npos)
      << failed;
  const auto again = between(run.output, "tap \"Try again\"");
  EXPECT_EQ(again.find("PVLoginSafariViewController"), std::string::npos) << again;
  EXPECT_NE(again.find("PVTabBarController"), std::string::npos) << again;
}

// A request's card that comes while the sign-in sheet is open stays when the sheet's Cancel closes
// the sign-in, and is answered there.
struct CardOverSignIn {
  const char* name;
  // From home with Asha Rao signed in, to the sheet that failed to load its page.
  const char* toSheet;
  const char* request;
  const char* card;
  const char* details;
  const char* answer;
  // The path of the answer's request to the server; none when the answer sends nothing.
  const char* answered;
};

void PrintTo(const CardOverSignIn& road, std::ostream* out) { *out << road.name; }

class SignInCardTest : public SignInRoadTest, public ::testing::WithParamInterface<CardOverSignIn> {};

TEST_P(SignInCardTest, TheSheetsCancelClosesTheSignInAndTheCardStays) {
  const auto& road = GetParam();
  const auto run = runRoad(std::string(kAshaOnHomeCommands) + "network offline\n" + road.toSheet +
                           "network online\n" + road.request + "\ntap Cancel\n" + road.answer + "\nwait\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  const auto cancelled = between(run.output, "tap Cancel", road.answer);
  EXPECT_EQ(cancelled.find("PVLoginSafariViewController"), std::string::npos) << cancelled;
  EXPECT_EQ(cancelled.find("SignInSheet"), std::string::npos) << cancelled;
  EXPECT_NE(cancelled.find(std::string(road.card) + " (presented)\n  Label \"asha@kelo.test\"\n  Label \"" +
                           road.details + "\""),
            std::string::npos)
      << cancelled;
  const auto answered = between(run.output, road.answer);
  EXPECT_EQ(answered.find(road.card), std::string::npos) << answered;
  if (!road.answered) return;
  const auto requests = kelo.accounts().requests();
  EXPECT_TRUE(std::ranges::any_of(requests, [&](const auto& request) {
    return request.path.ends_with(road.answered);
  })) << road.answered;
}

INSTANTIATE_TEST_SUITE_P(
    Roads, SignInCardTest,
    ::testing::Values(CardOverSignIn{"ApprovalOverTheChoosersAdd",
                                     "open-url kkvmdm://open?showscreen=switchaccounts\ntap Add\n",
                                     "attempt 1001 push --token over-sign-in", "PVPushVerifyViewController",
                                     "Chennai, Chrome, macOS", "tap Allow", "/pushstatus"},
                      CardOverSignIn{"OtherOptionsOverHomesAddAccount", "tap \"Add account\"\n",
                                     R"(push {"aps": {"category": "SIGNIN_PUSH", "alert": "Sign-in attempt"}, )"
                                     R"("rfid": "type=0&category=2&kuid=1001&city=Pune&browser=Chrome&os=Mac"})",
                                     "PVMFAOptionsViewController", "Pune, Chrome, Mac", "tap Close", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// A fresh phone whose keychain could not store the push token the system gave (a full store): the
// welcome's "Sign in" says that, and not that notifications are off; once the keychain takes the
// token again, the same tap signs in.
struct UnstoredPushToken {
  const char* name;
  // The writes of this many push tokens fail: 2 refuses both registrations of the launch (the
  // system's as it installs the app and the app's own), the tap's write goes through.
  int refusedTokenWrites;
  bool everyWriteRefused;
  // What the tap on "Sign in" shows.
  const char* shows;
};

void PrintTo(const UnstoredPushToken& phone, std::ostream* out) { *out << phone.name; }

class SignInUnstoredTokenTest : public SignInRoadTest, public ::testing::WithParamInterface<UnstoredPushToken> {
 protected:
  ~SignInUnstoredTokenTest() override { platform::security::Keychain::setWriteFault({}); }
};

TEST_P(SignInUnstoredTokenTest, TheSignInSaysWhatFailedOrStartsOnceTheTokenIsStored) {
  const auto& phone = GetParam();
  // A fresh phone: no token from an earlier run.
  keyvant::KVKeyChainWrapper::removeItemForKey("DeviceToken", servicestest::kConfiguration.bundleService(),
                                               servicestest::kConfiguration.extnGroup());
  auto refusals = std::make_shared<std::atomic<int>>(phone.refusedTokenWrites);
  platform::security::Keychain::setWriteFault([refusals, every = phone.everyWriteRefused](const auto& item) {
    if (every || (item.account == "DeviceToken" && refusals->fetch_sub(1) > 0)) return platform::security::errSecIO;
    return platform::security::errSecSuccess;
  });
  const auto run = runRoad("tap \"Sign in\"\nwait\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  const auto tapped = between(run.output, "tap \"Sign in\"", "wait");
  EXPECT_NE(tapped.find(phone.shows), std::string::npos) << tapped;
  EXPECT_EQ(tapped.find("Push Notifications Disabled"), std::string::npos) << tapped;
}

INSTANTIATE_TEST_SUITE_P(
    Phones, SignInUnstoredTokenTest,
    ::testing::Values(UnstoredPushToken{"KeychainFull", 0, true,
                                        "Label \"Sign-in cannot start\"\n  Label \"This phone could not store"},
                      UnstoredPushToken{"SpaceFreedSince", 2, false, "Label \"asha@kelo.test\""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace signintest
