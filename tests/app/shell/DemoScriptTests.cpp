#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>

#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVConfiguration.h"
#include "app/PVNetworkManager.h"
#include "app/PVUtil.h"
#include "deviceshell/DeviceShell.h"
#include "deviceshell/ShellServers.h"
#include "localkelo/accounts/SignInAttemptEndpoints.h"
#include "localkelo/accounts/SignInAttempts.h"
#include "platform/crypto/Hex.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/URLSession.h"
#include "platform/notifications/RemoteNotificationRegistrar.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "search_ui/UserPrefManager.h"
#include "tests/app/shell/DemoScriptFixture.h"

namespace shelltest {
namespace {

// The push demo on a phone where account 1001 is signed in.
class PushDemoTest : public DemoScriptTest {
 protected:
  PushDemoTest() {
    markInstalled();
    signIn("1001");
    editAccount("1001", [](keyvant::PVUser& user) { user.modePref = 0; });
    setKeychainFlag("SignInComplted", true);
  }
};

TEST_F(PushDemoTest, ShowsTheRequestOnceThenTheDeviceList) {
  const auto run = runScript("demo-push.keyvant");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  const auto approval = between(run.output, "push {\"aps\":{\"category\":\"SIGNIN_PUSH\"", "open-url");
  EXPECT_NE(approval.find("PVPushVerifyViewController"), std::string::npos) << run.output;
  EXPECT_NE(approval.find("1001@kelo.test"), std::string::npos) << approval;
  EXPECT_NE(approval.find("Chennai, Chrome, Mac"), std::string::npos) << approval;

  const auto afterLink = between(run.output, "open-url", "tap Deny");
  EXPECT_NE(afterLink.find("PVPushVerifyViewController"), std::string::npos) << "the card stays: " << afterLink;
  const auto answered = between(run.output, "tap Deny");
  EXPECT_EQ(answered.find("PVPushVerifyViewController"), std::string::npos) << answered;
  EXPECT_NE(answered.find("PVTabBarController"), std::string::npos) << answered;
  // Home opens the device list once half a second has passed.
  EXPECT_EQ(between(run.output, "open-url", "clock").find("DevicesViewController"), std::string::npos);
  EXPECT_NE(between(run.output, "clock +1").find("DevicesViewController"), std::string::npos) << run.output;

  EXPECT_FALSE(platform::UserDefaults::standard().boolForKey("showDevices")) << "the new home took the request";
  const auto user = keyvant::PVUserHandler::shared()->getUser("1001");
  ASSERT_TRUE(user && user->notifications);
  EXPECT_EQ(user->notifications->size(), 1u);
}

// The sign-in demo on a phone the app was never started on, against the accounts server as the
// device shell prepares it for a person.
class SignInDemoTest : public DemoScriptTest {
 protected:
  SignInDemoTest() {
    deviceshell::ShellServers::prepareForSignIn(server());
    bindAnalyticsSDK();
  }
};

TEST_F(SignInDemoTest, SignsTwoAccountsInSwitchesBackAndSignsTheFirstOut) {
  const auto run = runScript("demo-signin.keyvant");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  const auto first = between(run.output, "tap \"Sign in\"", "open-url");
  EXPECT_NE(first.find("PVTabBarController"), std::string::npos) << run.output;
  EXPECT_NE(first.find("asha@kelo.test"), std::string::npos) << first;

  const auto second = between(run.output, "tap Add", "open-url");
  EXPECT_NE(second.find("PVTabBarController"), std::string::npos) << second;
  EXPECT_NE(second.find("ravi@kelo.test"), std::string::npos) << second;

  const auto switched = between(run.output, "tap OK", "open-url");
  EXPECT_NE(switched.find("PVTabBarController"), std::string::npos) << switched;
  EXPECT_NE(switched.find("asha@kelo.test"), std::string::npos) << switched;

  // The card turned MFA off on the server before the sign-out; afterwards the chooser lists the
  // remaining account and none is current.
  const auto lastStep = run.output.rfind("> wait");
  ASSERT_NE(lastStep, std::string::npos) << run.output;
  const auto signedOut = run.output.substr(lastStep);
  EXPECT_NE(signedOut.find("PVAccountChooserViewController"), std::string::npos) << signedOut;
  EXPECT_EQ(signedOut.find("asha@kelo.test"), std::string::npos) << signedOut;
  EXPECT_NE(signedOut.find("ravi@kelo.test"), std::string::npos) << signedOut;

  const auto handler = keyvant::PVUserHandler::shared();
  EXPECT_FALSE(handler->getCurrentUser());
  EXPECT_FALSE(handler->getUser("1001"));
  EXPECT_TRUE(handler->getUser("1002"));
  // The server let the phone go; Asha's tablet, which signed in after it, stays.
  const auto ashasDevices = server().devices().devicesOf("1001");
  ASSERT_EQ(ashasDevices.size(), 1u);
  EXPECT_EQ(ashasDevices[0].deviceToken, "demo-asha-tablet");
  EXPECT_EQ(server().devices().devicesOf("1002").size(), 1u);
  EXPECT_EQ(server().deviceState().security("1001").mode, 0);
}

TEST_F(SignInDemoTest, EachStepPrintsTheScreenItsWorkEndedOn) {
  const auto script = device.path() / "sign-in-then-cancel.keyvant";
  std::ofstream(script) << "tap \"Sign in\"\ntap Cancel\n";
  const auto run = runScriptFile(script);

  // The page signs the first account in by itself: the road has ended, and the sheet is gone,
  // before the screen after the tap is printed.
  const auto afterSignIn = between(run.output, "tap \"Sign in\"", "tap Cancel");
  EXPECT_NE(afterSignIn.find("PVTabBarController"), std::string::npos) << run.output;
  EXPECT_NE(afterSignIn.find("asha@kelo.test"), std::string::npos) << afterSignIn;
  EXPECT_EQ(run.status, deviceshell::DeviceShell::kStepFailed) << run.output;
  EXPECT_NE(run.errors.find("tap Cancel: nothing visible matches \"Cancel\""), std::string::npos)
      << run.errors;
}

// The approval demo: a fresh phone signs both sample accounts in, then answers sign-ins elsewhere.
class ApprovalDemoTest : public SignInDemoTest {
 protected:
  localkelo::SignInAttempt attempt(const std::string& tokenId) {
    const auto found = server().attempts().find(tokenId);
    EXPECT_TRUE(found) << tokenId;
    return found.value_or(localkelo::SignInAttempt{});
  }

  // Types the code on the sign-in page: the status of the server's answer.
  int submitCode(const std::string& tokenId, const std::string& code) {
    platform::net::URLRequest request(
        LocalKeloFixture::urlFor(kelo.accounts(), localkelo::SignInAttemptEndpoints::kCodePath));
    request.setHTTPMethod("POST");
    request.setHTTPBody(
        platform::dataFromString(nlohmann::json{{"token_id", tokenId}, {"code", code}}.dump()));
    auto status = std::make_shared<std::atomic<int>>(0);
    platform::net::URLSession::shared()
        ->dataTask(request, [status](auto, std::optional<platform::net::HTTPURLResponse> response,
                                     auto) { *status = response ? response->statusCode() : -1; })
        ->resume();
    pumpUntil([&] { return *status != 0; });
    return *status;
  }
};

TEST_F(ApprovalDemoTest, TakesEveryApprovalRoad) {
  const auto run = runScript("demo-approval.keyvant");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto ravisDevice = server().devices().devicesOf("1002").at(0).deviceToken;

  const auto card = between(run.output, "attempt 1002 push --token demo-allow", "tap Allow");
  EXPECT_NE(card.find("PVPushVerifyViewController"), std::string::npos) << run.output;
  EXPECT_NE(card.find("ravi@kelo.test"), std::string::npos) << card;
  EXPECT_NE(card.find("Chennai, Chrome, macOS"), std::string::npos) << card;
  EXPECT_NE(between(run.output, "tap Allow", "owner-check").find("OwnerCheck"), std::string::npos)
      << run.output;
  const auto allowed = attempt("demo-allow");
  EXPECT_EQ(allowed.status, 1);
  EXPECT_EQ(allowed.modePref, 0);
  EXPECT_EQ(allowed.answeringDevice, ravisDevice);

  EXPECT_EQ(between(run.output, "tap Deny", "attempt").find("OwnerCheck"), std::string::npos) << run.output;
  EXPECT_EQ(attempt("demo-deny").status, 0);

  const auto qrOptions = between(run.output, "attempt 1002 qr", "tap \"SCAN QR\"");
  EXPECT_NE(qrOptions.find("PVMFAOptionsViewController"), std::string::npos) << run.output;
  EXPECT_NE(between(run.output, "scan code=demo-qr", "attempt").find("Success!"), std::string::npos)
      << run.output;
  EXPECT_EQ(attempt("demo-qr").status, 1);
  EXPECT_EQ(attempt("demo-qr").modePref, 1);

  EXPECT_EQ(attempt("demo-link").status, 1);
  EXPECT_EQ(attempt("demo-link").modePref, 1);

  EXPECT_NE(between(run.output, "clock +301", "alert OK").find("This sign-in request has expired"),
            std::string::npos);
  EXPECT_FALSE(attempt("demo-late").status);
  EXPECT_EQ(between(run.output, "alert OK", "attempt").find("PVPushVerifyViewController"), std::string::npos)
      << run.output;

  // The code on the sheet is what the person types on the sign-in page; the phone sends nothing.
  const auto sheet = run.output.substr(run.output.rfind("> tap \"SHOW TOTP\""));
  const auto code = shownCode(sheet);
  ASSERT_FALSE(code.empty()) << sheet;
  EXPECT_FALSE(attempt("demo-totp").status);
  // The page types it at the time the phone showed it: the phone's clock had moved on 301 s.
  clock->advance(std::chrono::seconds(301));
  EXPECT_EQ(submitCode("demo-totp", code), 200);
  EXPECT_EQ(attempt("demo-totp").status, 1);
  EXPECT_FALSE(attempt("demo-totp").answeringDevice);
}

TEST_F(SignInDemoTest, TheFirstMFASetUpMakesTheThirdAccountPasswordlessOnThisPhone) {
  const auto run = runScript("demo-mfa-setup.keyvant");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  const auto prompt = between(run.output, "tap Add", "tap \"Go passwordless\"");
  EXPECT_NE(prompt.find("PVPWPrefController"), std::string::npos) << run.output;
  EXPECT_NE(prompt.find("Hello Mira Shah,"), std::string::npos) << prompt;
  const auto setup = between(run.output, "owner-check allow", "tap \"Enable MFA\"");
  EXPECT_NE(setup.find("PVEditMFAViewController"), std::string::npos) << run.output;
  // Its left item, the way back, stands in the back button's place: one control, not two.
  EXPECT_NE(setup.find("BarButton [nav_back]"), std::string::npos) << setup;
  EXPECT_EQ(setup.find("BackButton"), std::string::npos) << setup;
  const auto done = run.output.substr(run.output.rfind("tap \"Enable MFA\""));
  EXPECT_NE(done.find("PVTabBarController"), std::string::npos) << done;

  const auto security = server().deviceState().security("1003");
  EXPECT_EQ(security.mode, 2);
  EXPECT_EQ(security.modePref, 0);
  EXPECT_EQ(security.bioType, 2);
  const auto mira = keyvant::PVUserHandler::shared()->getUser("1003");
  ASSERT_TRUE(mira);
  EXPECT_TRUE(mira->isPasswordless);
  EXPECT_EQ(mira->modePref, 0);
  EXPECT_TRUE(mira->isBiometric);
  EXPECT_TRUE(mira->isPrimary());
  const auto devices = server().devices().devicesOf("1003");
  ASSERT_EQ(devices.size(), 1u);
  EXPECT_TRUE(devices.front().isPrimary);
}

// The extension demo: the push goes to the notification extension, which approves for Ravi Kumar
// after the owner check, clears the app's notifications and badge and flags the token id.
TEST_F(ApprovalDemoTest, TheExtensionApprovesWithoutTheApp) {
  const auto run = runScript("demo-extension.keyvant", KEYVANT_NOTIFICATION_EXTENSION);
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto shown = between(run.output, "push --extension", "tap Allow");
  EXPECT_NE(shown.find("Notification \"Sign-in attempt\""), std::string::npos) << run.output;
  EXPECT_NE(shown.find("Action \"Allow\""), std::string::npos) << shown;
  EXPECT_NE(shown.find("Action \"Deny\""), std::string::npos) << shown;
  // The extension's own view under the actions, its indicator still.
  EXPECT_NE(shown.find("  NotificationViewController\n    Label \"Sign-in attempt\"\n    Label \"Chrome on Mac\"\n"),
            std::string::npos)
      << shown;
  EXPECT_EQ(shown.find("ActivityIndicator"), std::string::npos) << shown;
  EXPECT_NE(between(run.output, "tap Allow", "owner-check").find("OwnerCheck"), std::string::npos)
      << run.output;
  const auto allowed = attempt("demo-extension");
  EXPECT_EQ(allowed.status, 1);
  EXPECT_EQ(allowed.answeringDevice, server().devices().devicesOf("1002").at(0).deviceToken);
  EXPECT_TRUE(
      platform::notifications::UserNotificationCenter::current().pendingNotificationRequests().empty());
  EXPECT_EQ(platform::ui::Application::shared().applicationIconBadgeNumber(), 0);
  EXPECT_TRUE(platform::UserDefaults(keyvant::PVConfiguration(keyvant::PVConfiguration::LiveMDM).extnGroup())
                  .boolForKey("demo-extension"));
}

// The extension beside the app in one shell keeps what its own process would: a dead session it
// meets signs the account out of the shared keychain and empties its own standard defaults, while
// the app keeps its utility build and its network manager's delegate. The app, in front, finishes
// the sign-out as its own would (the staying account's settings kept) and says so. Asha Rao's
// session is dead; Ravi Kumar is the app's current account.
class ExtensionContextTest : public DemoScriptTest {
 protected:
  static constexpr const char* kExtensionIdentifier = "com.kelo.inhouse.keyvant.PVNotificationContentExtension";

  ExtensionContextTest() {
    markInstalled();
    // Signed in on this phone: under the push token its push service hands it, which the app finds
    // as it starts, so that it has no new token to tell the server of.
    const auto pushToken = platform::crypto::Hex::encode(
        platform::notifications::RemoteNotificationRegistrar::deviceToken().value());
    keyvant::PVUtil::shared()->setDeviceToken(pushToken);
    signIn("1001", false, pushToken, deviceTokenOf("1001"));
    signIn("1002", true, pushToken, deviceTokenOf("1002"));
    setKeychainFlag("SignInComplted", true);
    localkelo::SignInAttempt attempt;
    attempt.tokenId = "dead-session";
    attempt.kuid = "1001";
    // Far off: the shell's clock is the real time's.
    attempt.expiresAtMilliseconds = std::numeric_limits<std::int64_t>::max() / 2;
    server().attempts().start(attempt);
    server().tokens().revokeAccount("1001");
  }
  // The extension's standard store, as its process sees it.
  static platform::PropertyValue::Dictionary extensionDefaults() {
    platform::UserDefaults::setStandardContainer(kExtensionIdentifier);
    auto values = platform::UserDefaults::standard().dictionaryRepresentation();
    platform::UserDefaults::setStandardContainer("");
    return values;
  }
};

TEST_F(ExtensionContextTest, TheExtensionsDeadSessionCleanUpLeavesTheAppItsOwn) {
  platform::UserDefaults::standard().set(platform::PropertyValue(true), "appOwn");
  const auto ravisSettings = searchkit::UserPrefManager::preferenceKey("ServiceOrder_", 1002);
  platform::UserDefaults::standard().set(platform::PropertyValue("all"), ravisSettings);
  platform::UserDefaults::setStandardContainer(kExtensionIdentifier);
  platform::UserDefaults::standard().set(platform::PropertyValue(true), "extensionOwn");
  platform::UserDefaults::setStandardContainer("");
  const auto script = device.path() / "dead-session.keyvant";
  std::ofstream(script)
      << "clock +5\npush --extension {\"aps\": {\"alert\": {\"title\": \"Sign-in attempt\"}, \"category\": "
         "\"SIGNIN_PUSH\"}, \"rfid\": \"tokenid=dead-session&kuid=1001&url=https%3A%2F%2Faccounts.kelo.test\"}\n"
         "tap Allow\nwait\n";

  const auto run = runScriptFile(script, KEYVANT_NOTIFICATION_EXTENSION);

  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  EXPECT_FALSE(keyvant::PVUserHandler::shared()->getUser("1001")) << run.output;
  EXPECT_TRUE(keyvant::PVUserHandler::shared()->getUser("1002"));
  EXPECT_FALSE(server().attempts().find("dead-session")->status);
  EXPECT_EQ(keyvant::PVUserHandler::currentKUID(), "1002");
  EXPECT_TRUE(platform::UserDefaults::standard().stringForKey(ravisSettings));
  // As after a sign-out in the app.
  EXPECT_FALSE(platform::UserDefaults::standard().boolForKey("appOwn"));
  EXPECT_FALSE(extensionDefaults().contains("extensionOwn"));
  // The app's utility is still its own build, which asks for the searchable services' scopes too.
  const keyvant::PVConfiguration configuration = keyvant::PVConfiguration::LiveMDM;
  EXPECT_GT(keyvant::PVUtil::shared()->getAllScopes(configuration).size(), configuration.scopes().size());
  EXPECT_EQ(keyvant::PVNetworkManager::shared()->authenticationDelegate(), keyvant::PVUtil::shared());
  // The app's screen as it was before the push, under what the app says.
  const auto screenAfter = [](const std::string& step) { return step.substr(step.find('\n') + 1); };
  EXPECT_EQ(screenAfter(between(run.output, "wait")),
            screenAfter(between(run.output, "clock", "push")) +
                "PVPopUpAlertController (presented)\n  Label \"Your session has expired. Please sign in again.\"\n"
                "  Button \"OK\"\n");
}

}  // namespace
}  // namespace shelltest
