/*
 * Relays each push from a local accounts server to the launched app as a remote notification. The
 * constructor installs the relay before the launch, and a flag decides whether a push is posted to
 * the main queue or stored. One mutex guards that flag and the stored payloads. The waiting
 * helpers pump until the screens at the app's root reach the wanted state.
 */
#include "tests/app/signin/SignInFixture.h"

#include <utility>

#include "app/DeviceKeyPair.h"
#include "app/PVLoginSafariViewController.h"
#include "app/PVTabBarController.h"
#include "app/UIViewControllerExtension.h"
#include "app/Utils/KVKeyChainWrapper.h"
#include "app/ViewController.h"
#include "localkelo/accounts/AccountsService.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/web/WebAuthenticationSession.h"

namespace signintest {

SignInFixture::SignInFixture() {
  markInstalled();
  seedAccount("2001");
  seedAccount("2002");
  server().signIns().setPushDelivery([this](const std::string&, const std::string& payload) {
    {
      std::lock_guard lock(pushMutex_);
      if (holdPushes_) {
        heldPushes_.push_back(payload);
        return;
      }
    }
    // The block takes its own copy of payload, since the reference need not outlive this callback.
    platform::DispatchQueue::main()->async([payload] {
      platform::ui::Application::shared().handleRemoteNotification(nlohmann::json::parse(payload), {});
    });
  });
  launch();
  EXPECT_TRUE(waitForRoot<keyvant::ViewController>());
}

SignInFixture::~SignInFixture() {
  // A grant still going out would hand its push to this fixture's delivery.
  waitUntilIdle();
  // The callback captures this, and the mutex and queue it uses are gone once the base destructor
  // runs, so it is detached here first.
  server().signIns().setPushDelivery(nullptr);
  platform::web::WebAuthenticationSession::reset();
  platform::ui::Application::shared().setNetworkActivityIndicatorVisible(false);
}

void SignInFixture::seedAccount(const std::string& kuid) {
  localkelo::AccountSeed account;
  account.kuid = kuid;
  account.email = kuid + "@kelo.test";
  account.profile = {"First" + kuid, "Last" + kuid, "User " + kuid, 1, "IN", "en", "Asia/Kolkata"};
  server().accounts().add(account);
  server().deviceState().setSecurity(kuid, {.mode = 1, .modePref = 0});
}

std::string SignInFixture::keepPublicKey() {
  const auto key =
      keyvant::DeviceKeyPair::configured(servicestest::kConfiguration).getPublicKeyAsBase64ForJavaServer();
  keyvant::KVKeyChainWrapper::setString(key, "publicKey");
  return key.value_or("");
}

std::shared_ptr<keyvant::PVLoginSafariViewController> SignInFixture::openSignIn() {
  keyvant::UIViewControllerExtension::presentLoginScreen(appRoot());
  pumpUntil([this] {
    const auto screen = signInScreen();
    // On screen, or covered by the in-app browser it showed.
    return screen && (screen->appearanceState() == platform::ui::AppearanceState::appeared ||
                      screen->presentedViewController());
  });
  // The result of the wait is dropped and the screen looked up afresh, so callers can get null.
  return signInScreen();
}

std::shared_ptr<keyvant::PVLoginSafariViewController> SignInFixture::signInScreen() const {
  const auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(presentedOverRoot());
  // front() needs a non-empty stack. It gives the bottom screen, so sign-in is found even with
  // others pushed above it.
  if (!navigation || navigation->viewControllers().empty()) return nullptr;
  return std::dynamic_pointer_cast<keyvant::PVLoginSafariViewController>(
      navigation->viewControllers().front());
}

bool SignInFixture::waitForSignedIn() {
  // A sign-in from the tab shell ends on a new one, over which nothing is presented.
  return pumpUntil([this] {
    // When sign-in starts from a tab shell, the root already has this type, so only the second
    // condition waits for the login screen to go.
    return std::dynamic_pointer_cast<keyvant::PVTabBarController>(appRoot()) && !presentedOverRoot();
  });
}

// Pushes already posted to the main queue still arrive. Delivering the held ones leaves the flag
// set, so later pushes are held too.
void SignInFixture::holdPushes() {
  std::lock_guard lock(pushMutex_);
  holdPushes_ = true;
}

// Runs on the calling thread. With A and B held and times = 2, the app gets A, A, B, B; with 0
// they are discarded.
void SignInFixture::deliverHeldPushes(std::size_t times) {
  std::deque<std::string> pushes;
  {
    std::lock_guard lock(pushMutex_);
    // Emptied under the lock but handled after it, so a push that arrives during handling can take
    // the mutex and waits for the next call.
    pushes = std::exchange(heldPushes_, {});
  }
  for (const auto& payload : pushes) {
    for (std::size_t each = 0; each < times; ++each) {
      platform::ui::Application::shared().handleRemoteNotification(nlohmann::json::parse(payload), {});
    }
  }
}

std::size_t SignInFixture::heldPushCount() {
  std::lock_guard lock(pushMutex_);
  return heldPushes_.size();
}

std::shared_ptr<platform::ui::AlertController> SignInFixture::alertOverSignIn() const {
  const auto screen = signInScreen();
  return screen ? std::dynamic_pointer_cast<platform::ui::AlertController>(screen->presentedViewController())
                : nullptr;
}

std::vector<localkelo::RecordedRequest> SignInFixture::accountsRequests(const std::string& method,
                                                                        const std::string& path) {
  std::vector<localkelo::RecordedRequest> matching;
  for (auto& request : kelo.accounts().requests()) {
    if (request.method == method && request.path == path) matching.push_back(std::move(request));
  }
  return matching;
}

}  // namespace signintest
