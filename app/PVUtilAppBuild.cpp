#include "app/PVUtilAppBuild.h"

#include "app/AnalyticsFacade.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVEnvironment.h"
#include "app/PVSearchUtil.h"
#include "app/PVUIUtil.h"
#include "app/UIDeviceExtension.h"
#include "app/UIViewControllerExtension.h"
#include "app/UIWindowExtension.h"
#include "app/Utils/Localized.h"
#include "platform/auth/AuthenticationError.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/passgate/KPassgate.h"
#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/UserPrefManager.h"

namespace keyvant {

void PVUtilAppBuild::startPassgate(const PVConfiguration& config, const std::vector<std::string>& scopes) {
  const auto windows = platform::ui::Application::shared().windows();
  if (windows.empty()) return;
  platform::passgate::KPassgate::initWithClientID(config.oauthClientID(), scopes, config.urlScheme(),
                                                  windows.front(), config.ssoBuildType(),
                                                  PVEnvironment::shared().passgateAccountsServers(config));
}

std::vector<std::string> PVUtilAppBuild::additionalScopes(const PVConfiguration& config) const {
  if (!config.hasPhotoScopes()) return {};
  return PVSearchUtil().getScopes();
}

void PVUtilAppBuild::enhanceScopes() {
  platform::passgate::KPassgate::enhanceScopes(
      [](std::optional<std::string> token, std::optional<platform::Error> error) {
        platform::Console::log(token ? "Scopes enhanced"
                                     : "Scope enhancement failed: " +
                                           error.value_or(platform::Error()).description());
      });
}

void PVUtilAppBuild::sessionExpired() {
  const auto window = platform::ui::Application::shared().keyWindow();
  const auto visible =
      window ? UIWindowExtension::getVisibleViewControllerFrom(window->rootViewController()) : nullptr;
  if (!visible) return;
  UIViewControllerExtension::showPopUpAlert(
      visible, std::nullopt, Localized::string("Common_session_expired"), nullptr,
      Localized::string("Common_ok"), std::nullopt, [] { PVUIUtil::shared()->showAccountChooserIfNeeded(); },
      nullptr);
}

void PVUtilAppBuild::accountSigningOut(const std::string& kuid) {
  // Read while the account's record and data centre are still kept.
  const auto user = PVUserHandler::shared()->getUser(kuid);
  const auto analyticsUser = user ? user->userEmail : std::nullopt;
  const auto baseDomain = AnalyticsFacade::baseDomainOfAccount(kuid);
  // On the main queue, where the app's other analytics and search calls run; by then the account's
  // items have gone, and the search asks for the account now current.
  platform::DispatchQueue::main()->async([analyticsUser, baseDomain] {
    if (analyticsUser) AnalyticsFacade::shared()->trackLogOut(*analyticsUser, baseDomain);
    searchkit::KeloSearchKit::sharedInstance()->followCurrentUser();
  });
}

std::vector<std::string> PVUtilAppBuild::userDefaultsOfAccount(const std::string& kuid) const {
  const auto account = searchkit::KeloSearchKit::kuidNumber(kuid);
  if (!account) return {};
  std::vector<std::string> keys;
  for (const auto& prefix : searchkit::UserPrefManager::allKeys()) {
    keys.push_back(searchkit::UserPrefManager::preferenceKey(prefix, *account));
  }
  return keys;
}

void PVUtilAppBuild::explainOwnerCheckRefusal(const std::shared_ptr<platform::ui::ViewController>& controller,
                                              const platform::Error& refusal,
                                              platform::auth::BiometryType biometryType) {
  using platform::auth::AuthenticationErrorCode;
  if (!controller) return;
  switch (static_cast<AuthenticationErrorCode>(refusal.code)) {
    case AuthenticationErrorCode::biometryLockout:
      UIViewControllerExtension::showPopUpAlert(
          controller, std::nullopt,
          UIDeviceExtension::bioType() + Localized::string("Common_too_many_biometric_attempts"), nullptr,
          std::nullopt, std::nullopt, nullptr, nullptr);
      return;
    case AuthenticationErrorCode::passcodeNotSet:
      UIViewControllerExtension::showToast(controller, "A passcode has not been set", false);
      return;
    default:
      UIViewControllerExtension::showToast(
          controller,
          Localized::string(biometryType == platform::auth::BiometryType::faceID ? "PV_biotype_faceid_notfound"
                                                                                 : "PV_biotype_touchid_notfound"),
          false);
      // The owner may have refused the app the use of biometry: its switch is in the settings.
      if (refusal.code == static_cast<int>(AuthenticationErrorCode::biometryNotAvailable)) {
        UIViewControllerExtension::openAppSettings(controller);
      }
  }
}

}  // namespace keyvant
