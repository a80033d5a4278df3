#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/AccountsClientSupport.h"
#include "app/PVConfiguration.h"
#include "extension/NotificationViewController.h"
#include "extension/Resources.h"
#include "localkelo/accounts/AccountsReplies.h"
#include "localkelo/accounts/AccountsService.h"
#include "localkelo/accounts/DeviceState.h"
#include "platform/auth/OwnerCheckPrompt.h"
#include "platform/device/DeviceProfile.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/notifications/NotificationContentExtensionHost.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/security/Keychain.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Application.h"
#include "tests/app/support/SignedInAccount.h"
#include "tests/support/LocalKeloFixture.h"

extern "C" std::shared_ptr<platform::notifications::NotificationContentExtension>
platform_make_notification_content_extension(
    std::shared_ptr<platform::notifications::NotificationExtensionContext> context);

namespace {

using platform::notifications::UserNotificationCenter;
const keyvant::PVConfiguration kConfiguration = keyvant::PVConfiguration::LiveMDM;
const std::string kOwnGroup = "TEAM.com.kelo.inhouse.keyvant.PVNotificationContentExtension";
const std::string kPushStatusPath = "/api/v1/account/self/user/self/device/dt-1001/pushstatus";
// The request of the push: the token id, the account and the percent-encoded accounts URL.
const std::string kSignInRequest = "tokenid=t-1&kuid=1001&url=https%3A%2F%2Faccounts.kelo.test";

// The extension loaded by the host on a phone where "1001" is signed in, over an earlier
// notification of the app that set the badge.
class ExtensionApprovalTest : public testsupport::LocalKeloFixture {
 protected:
  ExtensionApprovalTest() {
    platform::security::Keychain::configure(
        {kOwnGroup, kConfiguration.appGroup(), kConfiguration.extnGroup()});
    platform::Bundle::setMain(platform::Bundle(keyvant::extensionResourcesDirectory()));
    setSystemVersion("16.2");
    apptest::publicKeyOfThisDevice(kConfiguration);
    auto extension = platform_make_notification_content_extension(interface);
    controller = std::dynamic_pointer_cast<keyvant::NotificationViewController>(extension);
    host = std::make_unique<platform::notifications::NotificationContentExtensionHost>(interface, extension);
    platform::notifications::NotificationRequest earlier;
    earlier.identifier = "earlier";
    earlier.content.title = "Earlier";
    earlier.content.badge = 3;
    UserNotificationCenter::current().add(earlier);
    drainMain();
  }
  ~ExtensionApprovalTest() override {
    waitUntilIdle();
    UserNotificationCenter::current().reset();
    platform::auth::OwnerCheckPrompt::shared().reset();
    apptest::resetAccountCore();
    platform::Bundle::resetMain();
    platform::security::Keychain::reset();
  }

  static void setSystemVersion(const std::string& version) {
    auto device = platform::ui::Application::shared().device();
    device.systemVersion = version;
    platform::ui::Application::shared().setDevice(device);
  }

  void signIn(bool biometric = false) {
    ASSERT_TRUE(apptest::signInAccount(kelo.accountsService(), kConfiguration,
                                       {.kuid = "1001",
                                        .pushToken = "push-1001",
                                        .deviceToken = "dt-1001",
                                        .accessToken = "at-1001",
                                        .clientSecret = "client-secret",
                                        .expiresAtMilliseconds = clock->nowMilliseconds() + 3'600'000,
                                        .biometric = biometric}));
    // Sign-ins of the account ask this phone.
    localkelo::AccountSecurity security;
    security.mode = 1;
    security.modePref = 0;
    kelo.accountsService().deviceState().setSecurity("1001", security);
  }

  void startAttempt() {
    localkelo::SignInAttempt attempt;
    attempt.tokenId = "t-1";
    attempt.kuid = "1001";
    attempt.expiresAtMilliseconds =
        clock->nowMilliseconds() + localkelo::SignInAttempts::kLifetimeMilliseconds;
    kelo.accountsService().attempts().start(attempt);
  }

  // Presents the push and takes the action; the host's answer is in before this returns.
  void take(const std::string& action, const std::string& rfid = kSignInRequest) {
    platform::notifications::Notification notification;
    notification.request.identifier = "push-1";
    notification.request.content.title = "Sign-in request";
    notification.request.content.body = "From a browser";
    notification.request.content.userInfo = {{"rfid", rfid}};
    host->present(notification);
    ASSERT_TRUE(host->performAction(action));
  }

  void awaitAnswer() {
    ASSERT_TRUE(pumpUntil([this] { return !pushStatusRequests().empty(); }));
    ASSERT_TRUE(waitUntilIdle());
    drainMain();
  }

  std::vector<localkelo::RecordedRequest> pushStatusRequests() {
    std::vector<localkelo::RecordedRequest> sent;
    for (const auto& request : kelo.accounts().requests()) {
      if (request.method == "PUT" && request.path == kPushStatusPath) sent.push_back(request);
    }
    return sent;
  }

  static bool earlierNotificationShows() {
    for (const auto& shown : UserNotificationCenter::current().deliveredNotifications()) {
      if (shown.request.identifier == "earlier") return true;
    }
    return false;
  }
  static bool flagged() { return platform::UserDefaults(kConfiguration.extnGroup()).boolForKey("t-1"); }
  static int badge() { return platform::ui::Application::shared().applicationIconBadgeNumber(); }

  std::shared_ptr<platform::notifications::NotificationInterface> interface =
      std::make_shared<platform::notifications::NotificationInterface>();
  std::shared_ptr<keyvant::NotificationViewController> controller;
  std::unique_ptr<platform::notifications::NotificationContentExtensionHost> host;
};

// A server error that happens to carry the code of an answer never sent still clears, without the
// flag; below the system version that dismisses, the view stays up.
struct ServerErrorCase {
  const char* name;
  const char* systemVersion;
  int dismissals;
};

class ServerErrorDenialTable : public ExtensionApprovalTest,
                               public ::testing::WithParamInterface<ServerErrorCase> {};

TEST_P(ServerErrorDenialTable, ClearsWithoutTheFlag) {
  setSystemVersion(GetParam().systemVersion);
  signIn();
  startAttempt();
  kelo.accounts().handle("PUT", kPushStatusPath, [](const localkelo::RecordedRequest&) {
    return localkelo::AccountsReplies::json(
        400, {{"status_code", keyvant::AccountsClientSupport::notSent("").code},
              {"errors", {{{"code", "Z113"}, {"message", "No"}}}}});
  });
  take("Deny");
  awaitAnswer();
  EXPECT_EQ(pushStatusRequests().size(), 1u);
  EXPECT_EQ(interface->responseOptions().size(), 1u);
  EXPECT_FALSE(controller->loadingView()->isAnimating());
  EXPECT_FALSE(earlierNotificationShows());
  EXPECT_EQ(badge(), 0);
  EXPECT_EQ(interface->dismissRequests(), GetParam().dismissals);
  EXPECT_FALSE(flagged());
}

INSTANTIATE_TEST_SUITE_P(SystemVersions, ServerErrorDenialTable,
                         ::testing::Values(ServerErrorCase{"Current", "16.2", 1},
                                           ServerErrorCase{"Twelve", "12.0", 1},
                                           ServerErrorCase{"Eleven", "11.4", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

class OwnerCheckTest : public ExtensionApprovalTest {
 protected:
  OwnerCheckTest() {
    platform::device::DeviceProfile::update(
        [](platform::device::DeviceSettings& settings) { settings.ownerCheckAnswer.reset(); });
    signIn(true);
    startAttempt();
  }
};

TEST_F(OwnerCheckTest, ACancelledCheckSendsNothing) {
  take("Allow");
  ASSERT_TRUE(pumpUntil([] { return platform::auth::OwnerCheckPrompt::shared().isShowing(); }));
  ASSERT_TRUE(platform::auth::OwnerCheckPrompt::shared().answer(platform::device::OwnerCheckAnswer::cancel));
  ASSERT_TRUE(waitUntilIdle());
  drainMain();
  EXPECT_TRUE(pushStatusRequests().empty());
  EXPECT_TRUE(earlierNotificationShows());
  EXPECT_FALSE(flagged());
}

}  // namespace
