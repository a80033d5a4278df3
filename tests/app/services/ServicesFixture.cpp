#include "tests/app/services/ServicesFixture.h"

#include <nlohmann/json.hpp>

#include "app/AnalyticsFacade.h"
#include "app/AppNibs.h"
#include "app/DeviceKeyPair.h"
#include "app/MultiUserUtil/PVDevice.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVEnvironment.h"
#include "app/PVNetworkManager.h"
#include "app/PVUtil.h"
#include "app/Resources.h"
#include "app/Utils/KVKeyChainWrapper.h"
#include "app/Utils/KeyPairViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/KeyedArchive.h"
#include "platform/foundation/RunLoop.h"
#include "platform/passgate/KPassgate.h"
#include "platform/security/Keychain.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Environment.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "search_client/KeloSearchClientKit.h"
#include "search_client/Model/APIRequestParamConstants.h"
#include "search_client/Networks/URLCache.h"
#include "search_client/Networks/UserAgentHelper.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchKitConfig.h"
#include "tests/app/support/AppUtility.h"

namespace servicestest {
namespace {


// The access-token map of the sign-in: the configuration's scopes -> [token, expiry].
platform::Data accessTokenMap(const std::string& token, std::int64_t expiresAt) {
  std::string scopes;
  for (const auto& scope : kConfiguration.scopes()) scopes += (scopes.empty() ? "" : ",") + scope;
  platform::PropertyValue::Dictionary map;
  map.emplace(scopes, platform::PropertyValue::Array{token, std::to_string(expiresAt)});
  return platform::KeyedArchiver::archivedData(platform::PropertyValue(std::move(map))).value();
}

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
  publicKeyOfThisDevice();
}

ServicesFixture::~ServicesFixture() {
  waitUntilIdle();
  platform::RunLoop::main().discardPending();
  keyvant::AnalyticsFacade::setShared(nullptr);
  keyvant::PVNetworkManager::resetShared();
  keyvant::PVUtil::resetShared();
  keyvant::PVUserHandler::resetShared();
  keyvant::KVKeyChainWrapper::reset();
  keyvant::KeyPairViewController::resetClassPrivateKeyRef();
  keyvant::PVEnvironment::shared().reset();
  platform::passgate::KPassgate::reset();
  // A signed-in tab shell starts the search frameworks.
  searchkit::KeloSearchKit::reset();
  searchkit::SearchKitConfig::resetEnabledServices();
  searchclient::KeloSearchClientKit::reset();
  searchclient::URLCache::reset();
  searchclient::APIRequestParamConstants::AppInfoParamValues::reset();
  searchclient::UserAgentHelper::reset();
  window.reset();
  root.reset();
  platform::ui::Environment::reset();
  platform::Bundle::resetMain();
  platform::security::Keychain::reset();
}

std::string ServicesFixture::locationMeta(const std::string& photoHost) {
  nlohmann::json hosts = nlohmann::json::object();
  if (!photoHost.empty()) hosts["accounts.kelo.test"] = photoHost;
  return nlohmann::json{{"us", {{"accounts", "https://accounts.kelo.test"}, {"hosts", hosts}}}}.dump();
}

void ServicesFixture::signIn(const std::string& kuid, bool makeCurrent) {
  signIn(kuid, makeCurrent, kPushToken, deviceTokenOf(kuid));
}

void ServicesFixture::signIn(const std::string& kuid, bool makeCurrent, const std::string& pushToken,
                             const std::string& deviceToken) {
  const auto handler = keyvant::PVUserHandler::shared();
  const auto current = handler->getCurrentUser();
  const auto expiresAt = clock->nowMilliseconds() + 3'600'000;

  keyvant::StorageHelper details;
  details.kuid = kuid;
  details.clientSecret = kClientSecret;
  details.refreshToken = "rt-" + kuid;
  details.baseURL = "https://accounts.kelo.test";
  details.displayName = "User " + kuid;
  details.userEmail = kuid + "@kelo.test";
  details.dclLocation = "us";
  details.xLocationMeta = platform::dataFromString(locationMeta());
  ASSERT_TRUE(handler->setUserDataInKeyChain(details, accessTokenMap(accessTokenOf(kuid), expiresAt)));

  keyvant::PVUser user(kuid);
  user.baseURL = details.baseURL;
  user.userEmail = details.userEmail;
  user.APNSToken = pushToken;
  user.device = std::make_shared<keyvant::PVDevice>();
  user.device->deviceToken = deviceToken;
  user.save();
  if (makeCurrent) {
    handler->setCurrentUserKuid(kuid);
  } else if (current) {
    handler->setCurrentUserKuid(current->kuid);
  } else {
    keyvant::KVKeyChainWrapper::removeItemForKey("KKeyvant_U0", kConfiguration.bundleService(),
                                                 kConfiguration.appGroup());
  }

  localkelo::AccountSeed account;
  account.kuid = kuid;
  account.email = *details.userEmail;
  account.profile = {"First" + kuid, "Last" + kuid, "user" + kuid, 1, "IN", "en", "Asia/Kolkata"};
  server().accounts().add(account);
  server().tokens().addRefreshToken({kuid, "rt-" + kuid, kConfiguration.oauthClientID(), kClientSecret});
  server().tokens().addAccessToken({kuid, accessTokenOf(kuid), expiresAt, kConfiguration.scopes()});
  server().registerDevice({kuid, deviceToken, pushToken, publicKeyOfThisDevice()});
}

std::string ServicesFixture::publicKeyOfThisDevice() {
  auto keyPair = keyvant::DeviceKeyPair::configured(kConfiguration);
  if (!keyPair.getPublicKeyAsBase64ForJavaServer()) keyPair.generateKeyPairRSA();
  return keyPair.getPublicKeyAsBase64ForJavaServer().value();
}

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

std::shared_ptr<keyvant::PVPopUpAlertController> ServicesFixture::shownPopUp() const {
  return std::dynamic_pointer_cast<keyvant::PVPopUpAlertController>(root->presentedViewController());
}

bool ServicesFixture::tapPopUpButton(const std::string& title) const {
  const auto popUp = shownPopUp();
  const auto button = popUp ? buttonTitled(popUp->view(), title) : nullptr;
  if (!button) return false;
  button->sendActions(platform::ui::ControlEvent::touchUpInside);
  return true;
}

}  // namespace servicestest
