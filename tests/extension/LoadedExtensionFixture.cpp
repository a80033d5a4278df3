/*
 * Loads the extension through its entry point and hosts it in the test process beside a local
 * accounts server. The constructor leaves one earlier notification on the phone; a test then signs
 * in, starts an attempt, takes an action and reads the result through the query helpers. Expiry
 * times come from the fixture's clock, so advancing it ages tokens and attempts. Much of the state
 * is shared by the process, and the destructor resets it for the next test.
 */
#include "tests/extension/LoadedExtensionFixture.h"

#include <nlohmann/json.hpp>

#include "app/AccountCoreState.h"
#include "app/PVUtil.h"
#include "localkelo/accounts/AccountsService.h"
#include "localkelo/accounts/DeviceState.h"
#include "platform/auth/OwnerCheckPrompt.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/security/Keychain.h"
#include "platform/ui/Application.h"
#include "tests/app/support/SignedInAccount.h"

// Must match the definition exactly: names with C linkage carry no parameter types, so the linker
// would not notice a difference.
extern "C" void platform_make_notification_content_extension(
    std::shared_ptr<platform::notifications::NotificationExtensionContext> context,
    std::shared_ptr<platform::notifications::NotificationContentExtension>* made);

namespace extensiontest {
namespace {

using platform::notifications::UserNotificationCenter;

}  // namespace

LoadedExtensionFixture::LoadedExtensionFixture() {
  setSystemVersion("16.2");
  // The entry point gives this process the extension's bundle, container and keychain groups.
  std::shared_ptr<platform::notifications::NotificationContentExtension> extension;
  platform_make_notification_content_extension(interface, &extension);
  // Called for its effect, as the result is dropped. It has to follow the entry point, which sets
  // the keychain groups that the device's key belongs to.
  apptest::publicKeyOfThisDevice(kConfiguration);
  // Points to the same object the host drives, so tests can inspect its views. The cast gives null
  // if the entry point makes another type.
  controller = std::dynamic_pointer_cast<keyvant::NotificationViewController>(extension);
  host = std::make_unique<platform::notifications::NotificationContentExtensionHost>(interface, extension);
  // Gives an answer something to clear: a delivered notification and a badge of 3.
  platform::notifications::NotificationRequest earlier;
  earlier.identifier = "earlier";
  earlier.content.title = "Earlier";
  earlier.content.badge = 3;
  UserNotificationCenter::current().add(earlier);
  drainMain();
}

LoadedExtensionFixture::~LoadedExtensionFixture() {
  // Work still running could use the shared objects reset below, so it has to end first.
  waitUntilIdle();
  UserNotificationCenter::current().reset();
  platform::auth::OwnerCheckPrompt::shared().reset();
  keyvant::AccountCoreState::forget();
  platform::Bundle::resetMain();
  platform::UserDefaults::setStandardContainer("");
  platform::security::Keychain::reset();
}

void LoadedExtensionFixture::setSystemVersion(const std::string& version) {
  // This is a copy; the change takes effect when it is set back, and the device's other settings
  // are kept.
  auto device = platform::ui::Application::shared().device();
  device.systemVersion = version;
  platform::ui::Application::shared().setDevice(device);
}

// Tokens are derived from the account id, so 2002 gets dt-2002 and at-2002, while the push token
// is the same for every account. The access token lasts one hour from the clock's present time.
void LoadedExtensionFixture::signIn(bool biometric, const std::string& kuid, bool makeCurrent) {
  ASSERT_TRUE(apptest::signInAccount(kelo.accountsService(), kConfiguration,
                                     {.kuid = kuid,
                                      .pushToken = "push-1001",
                                      .deviceToken = "dt-" + kuid,
                                      .accessToken = "at-" + kuid,
                                      .clientSecret = "client-secret",
                                      .expiresAtMilliseconds = clock->nowMilliseconds() + 3'600'000,
                                      .biometric = biometric,
                                      .makeCurrent = makeCurrent}));
  keyvant::PVUtil::shared()->setDeviceToken("push-1001");
  localkelo::AccountSecurity security;
  security.mode = 1;
  security.modePref = 0;
  kelo.accountsService().deviceState().setSecurity(kuid, security);
}

// An empty status leaves the attempt open; 0 or 1 starts it as already denied or approved. The
// attempt belongs to account 1001 whichever account is current.
void LoadedExtensionFixture::startAttempt(std::optional<std::int64_t> status) {
  localkelo::SignInAttempt attempt;
  attempt.tokenId = "t-1";
  attempt.kuid = "1001";
  attempt.status = status;
  attempt.expiresAtMilliseconds = clock->nowMilliseconds() + localkelo::SignInAttempts::kLifetimeMilliseconds;
  kelo.accountsService().attempts().start(attempt);
}

void LoadedExtensionFixture::take(const std::string& action, const std::string& rfid) {
  takeWith(action, {{"rfid", rfid}});
}

void LoadedExtensionFixture::takeWith(const std::string& action, const nlohmann::json& userInfo) {
  platform::notifications::Notification notification;
  // Differs from "earlier", so this notification cannot be mistaken for the one
  // earlierNotificationShows looks for.
  notification.request.identifier = "push-1";
  notification.request.content.title = "Sign-in request";
  notification.request.content.body = "From a browser";
  notification.request.content.userInfo = userInfo;
  host->present(notification);
  // A notification's action buttons are the system's, beside the extension's screen: the host
  // performs the one the person chose.
  ASSERT_TRUE(host->performAction(action));
}

void LoadedExtensionFixture::awaitAnswer() {
  // The server records a request before the extension has dealt with the reply, so the idle wait
  // and the drain must follow. An answer that is not sent fails here.
  ASSERT_TRUE(pumpUntil([this] { return !pushStatusRequests().empty(); }));
  ASSERT_TRUE(waitUntilIdle());
  drainMain();
}

std::vector<localkelo::RecordedRequest> LoadedExtensionFixture::pushStatusRequests() {
  std::vector<localkelo::RecordedRequest> sent;
  for (const auto& request : kelo.accounts().requests()) {
    // Other calls to the same server, such as a token refresh, are left out, so the size counts
    // answers alone.
    if (request.method == "PUT" && request.path == kPushStatusPath) sent.push_back(request);
  }
  return sent;
}

bool LoadedExtensionFixture::earlierNotificationShows() {
  for (const auto& shown : UserNotificationCenter::current().deliveredNotifications()) {
    if (shown.request.identifier == "earlier") return true;
  }
  return false;
}

bool LoadedExtensionFixture::flagged() {
  // The key is the id startAttempt gives its attempt. The flag is read from the group's defaults,
  // not the extension's own.
  return platform::UserDefaults(kConfiguration.extnGroup()).boolForKey("t-1");
}

int LoadedExtensionFixture::badge() {
  return platform::ui::Application::shared().applicationIconBadgeNumber();
}

}  // namespace extensiontest
