#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVUtil.h"
#include "deviceshell/DeviceShell.h"
#include "deviceshell/ShellServers.h"
#include "localkelo/accounts/AccountsReplies.h"
#include "localkelo/accounts/AccountsService.h"
#include "platform/crypto/Hex.h"
#include "platform/foundation/Base32.h"
#include "platform/foundation/Clock.h"
#include "platform/notifications/RemoteNotificationRegistrar.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "tests/app/shell/DemoScriptFixture.h"

namespace shelltest {
namespace {

constexpr const char* kDevicePaths = "/api/v1/account/self/user/self/device/";
// The push token the phone's push service gives it anew.
constexpr const char* kNewPushToken = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";

// The sign-in push of Asha's attempt `token`, as the accounts server sends it.
std::string signInPush(const std::string& token) {
  return R"({"aps":{"alert":{"title":"Sign-in attempt","body":"Chrome on Mac"},"category":"SIGNIN_PUSH"},)"
         R"("rfid":"tokenid=)" +
         token + R"(&kuid=1001&url=https%3A%2F%2Faccounts.kelo.test"})";
}

// A phone's life as one account on two phones lives it, each road the person's own: a new push
// token, notifications denied and allowed again, a phone removed on the other one, a request the
// other phone decided, a role the other phone changed. Against the accounts server as the shell
// prepares it.
class DeviceLifeRoadTest : public DemoScriptTest {
 protected:
  DeviceLifeRoadTest() {
    deviceshell::ShellServers::prepareForSignIn(server());
    bindAnalyticsSDK();
  }

  // The PUTs that describe a device anew: to a device's path, with nothing after it.
  std::vector<localkelo::RecordedRequest> deviceUpdates() {
    std::vector<localkelo::RecordedRequest> updates;
    for (const auto& request : kelo.accounts().requests()) {
      const auto at = request.path.find(kDevicePaths);
      if (request.method == "PUT" && at != std::string::npos &&
          request.path.find('/', at + std::string_view(kDevicePaths).size()) == std::string::npos) {
        updates.push_back(request);
      }
    }
    return updates;
  }
  // The push token the phone registered Asha with at her sign-in.
  std::string pushTokenAtSignIn() {
    for (const auto& request : kelo.accounts().requests()) {
      if (request.method == "POST" && request.path.ends_with("/self/device")) {
        return nlohmann::json::parse(request.body)["device"].value("device_token", "");
      }
    }
    return {};
  }
  // Each launch sync's path, in order.
  std::vector<std::string> launchSyncPaths() {
    std::vector<std::string> paths;
    for (const auto& request : kelo.accounts().requests()) {
      if (request.path.ends_with("/launchsync")) paths.push_back(request.path);
    }
    return paths;
  }
  static std::string launchSyncPathOf(const std::string& pushToken) {
    return kDevicePaths + platform::Base32::encode(platform::dataFromString(pushToken)) + "/launchsync";
  }
  // The six-digit code the last code sheet in `shown` shows; empty while none shows.
  static std::string lastShownCode(const std::string& shown) {
    const auto sheet = shown.rfind("PVTOTPViewController");
    return sheet == std::string::npos ? std::string() : shownCode(shown.substr(sheet));
  }
  // The commands, one a line, with the notification extension the app ships.
  Run runRoadWithExtension(const std::string& commands) {
    const auto script = device.path() / "road.keyvant";
    std::ofstream(script) << commands;
    return runScriptFile(script, KEYVANT_NOTIFICATION_EXTENSION);
  }
};

// How the phone's push token changes: the push service gives the running app a new one, or the
// phone has a new one when the app next starts.
struct NewTokenRoad {
  const char* name;
  const char* commands;
};

class NewPushTokenTest : public DeviceLifeRoadTest, public ::testing::WithParamInterface<NewTokenRoad> {};

// The update that tells the server of the new token goes once, addressed and signed as the server
// knows the phone; from then on the server knows the phone by the new token alone: its launch syncs
// answer, and its pushes reach the phone, with no failure said.
TEST_P(NewPushTokenTest, ReachesTheServerOnceAndThePushesFollowIt) {
  alsoAfterEachStep([](const std::string& step) {
    if (step.find("# the phone has a new push token") != std::string::npos) {
      ASSERT_TRUE(platform::notifications::RemoteNotificationRegistrar::replaceDeviceToken(
          *platform::crypto::Hex::decode(kNewPushToken)));
    }
  });
  const auto run = runRoad(std::string(kAshaOnHomeCommands) + GetParam().commands +
                           "\nwait\nattempt 1001 push --token after-new-token\nwait\nscreen # the request\n"
                           "tap Deny\nwait\npull-to-refresh\nwait\n");

  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto oldToken = pushTokenAtSignIn();
  ASSERT_FALSE(oldToken.empty());
  ASSERT_NE(oldToken, kNewPushToken);
  const auto registration = server().devices().findOnPhone("1001", kNewPushToken);
  ASSERT_TRUE(registration);
  EXPECT_FALSE(server().devices().findOnPhone("1001", oldToken)) << "the old token reaches no registration";

  const auto updates = deviceUpdates();
  ASSERT_EQ(updates.size(), 1U) << "told once";
  EXPECT_EQ(updates[0].path, kDevicePaths + oldToken);
  EXPECT_EQ(updates[0].queryItem("device_token"), registration->deviceToken);
  EXPECT_EQ(nlohmann::json::parse(updates[0].body)["device"]["new_device_token"], kNewPushToken);
  const auto syncs = launchSyncPaths();
  ASSERT_FALSE(syncs.empty());
  EXPECT_EQ(syncs.back(), launchSyncPathOf(kNewPushToken));

  // The server's push for the new request reached the phone, by its new token.
  const auto request = between(run.output, "screen # the request", "tap Deny");
  EXPECT_NE(request.find("PVPushVerifyViewController"), std::string::npos) << request;
  const auto denied = server().attempts().find("after-new-token");
  ASSERT_TRUE(denied);
  EXPECT_EQ(denied->status, 0);
  EXPECT_EQ(denied->answeringDevice, registration->deviceToken);
  for (const auto* failure : {"not found", "Not found", "Unknown device", "Device verification failed"}) {
    EXPECT_EQ(run.output.find(failure), std::string::npos) << failure << "\n" << run.output;
  }
  EXPECT_EQ(keyvant::PVUserHandler::shared()->getUser("1001")->APNSToken, kNewPushToken);
}

INSTANTIATE_TEST_SUITE_P(
    NewTokens, NewPushTokenTest,
    ::testing::Values(
        NewTokenRoad{"GivenWhileTheAppRuns",
                     "push-token 00112233445566778899AABBCCDDEEFF00112233445566778899aabbccddeeff"},
        NewTokenRoad{"FoundAtTheNextStart", "screen # the phone has a new push token\nrelaunch"}),
    [](const auto& info) { return std::string(info.param.name); });

// A new push token that cannot reach the server (the phone offline) is said once; the next sync of
// the account tells the server of it, and the server's pushes follow it from then on.
TEST_F(DeviceLifeRoadTest, ANewPushTokenNotTakenIsSaidOnceAndToldAtTheNextSync) {
  const auto run = runRoad(std::string(kAshaOnHomeCommands) + "network offline\npush-token " + kNewPushToken +
                           "\nwait\nscreen # not taken\nnetwork online\npull-to-refresh\nwait\n"
                           "attempt 1001 push --token after-the-sync\nwait\nscreen # the request\n");

  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const std::string offline = "The Internet connection appears to be offline.";
  const auto notTaken = lastStep(run.output, "screen # not taken");
  const auto said = notTaken.find(offline);
  ASSERT_NE(said, std::string::npos) << notTaken;
  EXPECT_EQ(notTaken.find(offline, said + 1), std::string::npos) << "said once: " << notTaken;
  const auto registration = server().devices().findOnPhone("1001", kNewPushToken);
  ASSERT_TRUE(registration);
  ASSERT_EQ(deviceUpdates().size(), 1U);
  EXPECT_EQ(deviceUpdates()[0].path, kDevicePaths + pushTokenAtSignIn());
  const auto request = between(run.output, "screen # the request");
  EXPECT_NE(request.find("PVPushVerifyViewController"), std::string::npos) << request;
}

// Notifications denied in the phone's settings: a sign-in to add an account says so, with the way to
// the settings, and signs nobody in. Allowed again, nothing was lost: the account signed in keeps
// its requests coming, and the next sign-in goes through.
TEST_F(DeviceLifeRoadTest, NotificationsDeniedStopASignInAndAllowedAgainLoseNothing) {
  const auto run =
      runRoad(std::string(kAshaOnHomeCommands) +
              "notifications deny\nopen-url kkvmdm://open?showscreen=switchaccounts\ntap Add\nwait\n"
              "screen # denied\ntap Settings\nwait\nnotifications allow\ntap Add\nwait\n"
              "tap \"Share with my identity\"\nwait\nattempt 1001 push --token still-reached\nwait\n"
              "screen # the request\n");

  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto denied = between(run.output, "screen # denied", "tap Settings");
  EXPECT_NE(denied.find("Label \"Push Notifications Disabled\""), std::string::npos) << denied;
  EXPECT_NE(denied.find("Label \"Please enable push notifications from Settings app\""), std::string::npos)
      << denied;
  EXPECT_EQ(denied.find("SignInSheet"), std::string::npos) << denied;
  EXPECT_NE(between(run.output, "tap Settings", "notifications allow").find("opens device-settings:app"),
            std::string::npos)
      << run.output;
  const auto allowed = between(run.output, "tap \"Share with my identity\"", "attempt");
  EXPECT_NE(allowed.find("ravi@kelo.test"), std::string::npos) << allowed;
  const auto request = between(run.output, "screen # the request");
  EXPECT_NE(request.find("PVPushVerifyViewController"), std::string::npos) << request;
  EXPECT_NE(request.find("asha@kelo.test"), std::string::npos) << request;
  EXPECT_TRUE(keyvant::PVUserHandler::shared()->getUser("1001"));
  EXPECT_TRUE(keyvant::PVUserHandler::shared()->getUser("1002"));
}

// One account on two phones, each with its own code: B's code approves a sign-in on the page; on A,
// Devices removes B (its primary device, A taking over); B's code approves no more, A's does. The
// phones come one after the other on one set of servers: B, then, reinstalled on a fresh phone, A.
TEST_F(DeviceLifeRoadTest, EachPhoneHasItsOwnCodeAndARemovedPhonesCodeStopsWorking) {
  server().signIns().queue("1001");
  server().signIns().queue("1001");
  const std::vector<std::string> road = {
      // A whole half minute ahead: the codes shown stay current to the end.
      "clock next 30",
      "tap \"Sign in\"",
      "wait",
      "tap \"Share with my identity\"",
      "wait",
      "tap coachMarkHint",
      "tap coachMarkHint",
      "tap \"Approve a sign-in offline\"",
      "screen # B's code",
      "attempt 1001 totp --token b-before --no-push",
      "attempt-code b-before B",
      "tap Close",
      "reinstall",
      "tap \"Sign in\"",
      "wait",
      "tap \"Share with my identity\"",
      "wait",
      "tap coachMarkHint",
      "tap Devices",
      "wait",
      "tap coachMarkHint",
      "tap buttonDeletePrimary",
      "row 0",
      "tap OK",
      "wait",
      "back",
      "tap coachMarkHint",
      "attempt 1001 totp --token b-after --no-push",
      "attempt-code b-after B",
      "tap \"Approve a sign-in offline\"",
      "screen # A's code",
      "attempt 1001 totp --token a-after --no-push",
      "attempt-code a-after A"};
  std::string bCode;
  std::string aCode;
  std::size_t next = 0;
  const auto run = typeAtShell([&](const std::string& shown) -> std::optional<std::string> {
    if (next == road.size()) return std::nullopt;
    auto line = road[next++];
    if (bCode.empty() && shown.rfind("> screen # B's code") != std::string::npos)
      bCode = lastShownCode(shown);
    if (aCode.empty() && shown.rfind("> screen # A's code") != std::string::npos)
      aCode = lastShownCode(shown);
    if (line.ends_with(" B")) line.replace(line.size() - 1, 1, bCode);
    if (line.ends_with(" A")) line.replace(line.size() - 1, 1, aCode);
    return line;
  });

  ASSERT_EQ(run.output.find("error:"), std::string::npos) << run.output;
  ASSERT_EQ(bCode.size(), 6U) << run.output;
  ASSERT_EQ(aCode.size(), 6U) << run.output;
  EXPECT_NE(aCode, bCode) << "each phone its own secret";
  const auto status = [this](const char* tokenId) {
    const auto attempt = server().attempts().find(tokenId);
    return attempt ? attempt->status : std::nullopt;
  };
  EXPECT_EQ(status("b-before"), 1) << "B's code approved while B was the account's";
  EXPECT_EQ(status("b-after"), std::nullopt) << "B's code approves nothing once B is removed";
  EXPECT_EQ(status("a-after"), 1);
  const auto devices = server().devices().devicesOf("1001");
  EXPECT_EQ(devices.size(), 2U) << "A and the tablet";
}

// A request the other phone decided: this phone's answer is refused, said in the server's words,
// and the request's notification goes with it; the notification of another request stays.
TEST_F(DeviceLifeRoadTest, ARequestDecidedOnTheOtherPhoneTakesItsNotificationAlong) {
  alsoAfterEachStep([this](const std::string& step) {
    if (step.find("# the other phone answers") == std::string::npos) return;
    const auto answered = server().attempts().answer(
        "decided", "1001", platform::Clock::current()->nowMilliseconds(),
        [](const localkelo::SignInAttempt&) { return std::optional<localkelo::SignInAttempts::Refusal>(); },
        [](localkelo::SignInAttempt& attempt) {
          attempt.status = 1;
          attempt.answeringDevice = "the-other-phone";
        });
    ASSERT_TRUE(std::holds_alternative<localkelo::SignInAttempt>(answered));
  });
  const auto run = runRoadWithExtension(
      std::string(kAshaOnHomeCommands) +
      "clock +5\nattempt 1001 push --token decided --no-push\npush --extension " + signInPush("decided") +
      "\ntap-outside\nattempt 1001 push --token pending --no-push\npush --extension " +
      signInPush("pending") + "\ntap-outside\npush " + signInPush("decided") +
      "\nwait\nscreen # the other phone answers\ntap Allow\nwait\nscreen # refused\nalert OK\nwait\n");

  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto refused = between(run.output, "screen # refused", "alert OK");
  EXPECT_NE(refused.find("This sign-in request has already been answered"), std::string::npos) << refused;
  std::vector<std::string> requestsShown;
  for (const auto& shown :
       platform::notifications::UserNotificationCenter::current().deliveredNotifications()) {
    requestsShown.push_back(shown.request.content.userInfo.value("rfid", ""));
  }
  ASSERT_EQ(requestsShown.size(), 1U);
  EXPECT_NE(requestsShown[0].find("tokenid=pending&"), std::string::npos) << requestsShown[0];
  EXPECT_EQ(server().attempts().find("decided")->answeringDevice, "the-other-phone");
  EXPECT_FALSE(server().attempts().find("pending")->status);
}

// A role the other phone took shows on this one as it comes back to the front, without a pull.
TEST_F(DeviceLifeRoadTest, ARoleChangedOnTheOtherPhoneShowsAtTheReturnToTheFront) {
  alsoAfterEachStep([this](const std::string& step) {
    if (step.find("# the tablet takes the primary role") == std::string::npos) return;
    for (auto device : server().devices().devicesOf("1001")) {
      device.isPrimary = device.description.deviceName == "Asha's Tablet";
      server().restoreDevice(device);
    }
  });
  const auto run =
      runRoad(std::string(kAshaOnHomeCommands) +
              "screen # home\nbackground\nscreen # the tablet takes the primary role\nforeground\n"
              "wait\nscreen # back\n");

  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto before = between(run.output, "screen # home", "background");
  EXPECT_EQ(before.find("(SECONDARY)"), std::string::npos) << before;
  EXPECT_NE(before.find("Button \"Scan\""), std::string::npos) << before;
  const auto back = between(run.output, "screen # back");
  EXPECT_NE(back.find("(SECONDARY)"), std::string::npos) << back;
  EXPECT_FALSE(keyvant::PVUserHandler::shared()->getUser("1001")->isPrimary());
}


// A launch sync answered 200 without the account's entry: pull-to-refresh says the failure and the
// account's record stays as it was, never read as a sync that found nothing.
class IncompleteLaunchSyncTest : public DeviceLifeRoadTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(IncompleteLaunchSyncTest, IsSaidAsAFailureAndKeepsTheRecord) {
  const auto reply = nlohmann::json::parse(GetParam());
  alsoAfterEachStep([this, reply](const std::string& step) {
    if (step.find("# the next sync comes without the entry") == std::string::npos) return;
    kelo.accounts().answerNext("GET", launchSyncPathOf(keyvant::PVUtil::shared()->deviceToken().value_or("")),
                               {localkelo::AccountsReplies::json(200, reply)});
  });
  const auto run = runRoad(std::string(kAshaOnHomeCommands) +
                           "screen # the next sync comes without the entry\npull-to-refresh\nwait\n");

  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const std::string unreadable = "The data couldn't be read because it isn't in the correct format.";
  const auto refresh = run.output.rfind("> pull-to-refresh");
  ASSERT_NE(refresh, std::string::npos) << run.output;
  EXPECT_EQ(run.output.substr(0, refresh).find(unreadable), std::string::npos) << run.output;
  const auto refreshed = run.output.substr(refresh);
  EXPECT_NE(refreshed.find(unreadable), std::string::npos) << refreshed;
  const auto asha = keyvant::PVUserHandler::shared()->getUser("1001");
  ASSERT_TRUE(asha && asha->device);
  EXPECT_TRUE(asha->isPrimary());
  EXPECT_EQ(asha->APNSToken, keyvant::PVUtil::shared()->deviceToken());
}

INSTANTIATE_TEST_SUITE_P(Replies, IncompleteLaunchSyncTest,
                         ::testing::Values(R"({})", R"({"launchsync": {}})", R"({"launchsync": []})",
                                           R"({"launchsync": ["1001"]})"));

}  // namespace
}  // namespace shelltest
