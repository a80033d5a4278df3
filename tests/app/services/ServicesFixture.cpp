/*
 * Builds and tears down the process-wide state that the service tests run on, and gives them
 * helpers for accounts, recorded requests and pop-ups. The constructor sets up the keychain and
 * bundle before it initialises the app's utility, and the destructor waits for running work before
 * it resets them. The signIn overloads end in one call that prepares both the phone and the
 * accounts server.
 */
#include "tests/app/services/ServicesFixture.h"

#include "app/AnalyticsFacade.h"
#include "app/AppNibs.h"
#include "app/AppProcessState.h"
#include "app/PVUtil.h"
#include "app/Resources.h"
#include "app/Utils/KVKeyChainWrapper.h"
#include "platform/device/DeviceProfile.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/RunLoop.h"
#include "platform/security/Keychain.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Environment.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewQuery.h"
#include "platform/ui/Window.h"
#include "tests/app/support/AppUtility.h"
#include "tests/app/support/SignedInAccount.h"

namespace servicestest {
namespace {

// Searches depth first, the view itself before its subviews, and returns the first button with
// exactly this title, or null. `view` must not be null.
std::shared_ptr<platform::ui::Button> buttonTitled(const std::shared_ptr<platform::ui::View>& view,
                                                   const std::string& title) {
  if (const auto button = std::dynamic_pointer_cast<platform::ui::Button>(view);
      button && button->title() == title) {
    return button;
  }
  for (const auto& subview : view->subviews()) {
    if (auto found = buttonTitled(subview, title)) return found;
  }
  return nullptr;
}

}  // namespace

ServicesFixture::ServicesFixture() {
  platform::ui::Environment::reset();
  keyvant::AppNibs::registerAll();
  platform::security::Keychain::configure(
      {kAppDefaultGroup, kConfiguration.appGroup(), kConfiguration.extnGroup()});
  platform::Bundle::setMain(platform::Bundle(keyvant::appResourcesDirectory()));
  root = std::make_shared<platform::ui::ViewController>();
  window = std::make_shared<platform::ui::Window>();
  window->setRootViewController(root);
  window->makeKeyAndVisible();

  apptest::appUtility()->initilialise(kConfiguration);
  keyvant::PVUtil::shared()->setDeviceToken(kPushToken);
  // Called for its effect: the device's key pair is made on first use, and the result is not
  // needed here.
  publicKeyOfThisDevice();
}

ServicesFixture::~ServicesFixture() {
  // Has to come first, so that work still under way does not meet the shared objects while they
  // are being reset.
  waitUntilIdle();
  // What is left on the main queue is dropped, not run, since its blocks could reach screens that
  // are about to go.
  platform::RunLoop::main().discardPending();
  keyvant::AnalyticsFacade::setShared(nullptr);
  // A signed-in tab shell starts the search frameworks too.
  keyvant::AppProcessState::forget();
  window.reset();
  root.reset();
  platform::ui::Environment::reset();
  platform::Bundle::resetMain();
  platform::security::Keychain::reset();
  // A test that refused the camera or the microphone leaves the next one a phone that allows them.
  platform::device::DeviceProfile::reset();
}

std::string ServicesFixture::locationMeta(const std::string& photoHost) {
  return apptest::locationMeta(photoHost);
}

// Fills in the fixture's push token and a device token derived from the account: "1001" is
// registered as "dt-1001".
void ServicesFixture::signIn(const std::string& kuid, bool makeCurrent) {
  signIn(kuid, makeCurrent, kPushToken, deviceTokenOf(kuid));
}

void ServicesFixture::signIn(const std::string& kuid, bool makeCurrent, const std::string& pushToken,
                             const std::string& deviceToken) {
  // The token expires 3,600,000 ms, one hour, after the fixture's clock, so a test that moves the
  // clock further makes it stale. A failed ASSERT leaves this helper only; the calling test goes
  // on.
  ASSERT_TRUE(apptest::signInAccount(server(), kConfiguration,
                                     {.kuid = kuid,
                                      .pushToken = pushToken,
                                      .deviceToken = deviceToken,
                                      .accessToken = accessTokenOf(kuid),
                                      .clientSecret = kClientSecret,
                                      .expiresAtMilliseconds = clock->nowMilliseconds() + 3'600'000,
                                      .makeCurrent = makeCurrent}));
}

std::string ServicesFixture::publicKeyOfThisDevice() {
  return apptest::publicKeyOfThisDevice(kConfiguration);
}

// Compares the whole path and ignores method and query. The result is a copy, so requests that
// arrive later do not appear in it.
std::vector<localkelo::RecordedRequest> ServicesFixture::requestsTo(const std::string& path) {
  std::vector<localkelo::RecordedRequest> matching;
  for (const auto& request : kelo.accounts().requests()) {
    if (request.path == path) matching.push_back(request);
  }
  return matching;
}

bool ServicesFixture::keychainHas(const std::string& key, const std::string& service) {
  return keyvant::KVKeyChainWrapper::dataForKey(key, service).has_value();
}

}  // namespace servicestest

namespace servicestest {

// Null both when nothing is presented over the root and when the presented screen is of another
// type.
std::shared_ptr<keyvant::PVPopUpAlertController> ServicesFixture::shownPopUp() const {
  return std::dynamic_pointer_cast<keyvant::PVPopUpAlertController>(root->presentedViewController());
}

bool ServicesFixture::tapPopUpButton(const std::string& title) const {
  const auto popUp = shownPopUp();
  // Looks inside the pop-up first, so that a button of the same title on the screen behind it does
  // not count. The tap itself goes through the screen driver, and false is also the answer when
  // that tap does not succeed.
  const auto button = popUp ? buttonTitled(popUp->view(), title) : nullptr;
  if (!button) return false;
  return platform::ui::ScreenDriver().tap(platform::ui::ViewQuery::title(title)).succeeded();
}

}  // namespace servicestest
