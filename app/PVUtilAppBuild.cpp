#include "app/PVUtilAppBuild.h"

#include "app/AnalyticsFacade.h"
#include "app/Authenticator/LastSyncedBackup.h"
#include "app/Authenticator/PreferredSyncAccount.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVEnvironment.h"
#include "app/PVPopUpAlertController.h"
#include "app/PVSearchUtil.h"
#include "app/PVTabBarController.h"
#include "app/PVUIUtil.h"
#include "app/SignOutCodesNotice.h"
#include "app/UIDeviceExtension.h"
#include "app/UIViewControllerExtension.h"
#include "app/UIWindowExtension.h"
#include "app/Utils/Localized.h"
#include "platform/auth/AuthenticationError.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/passgate/KPassgate.h"
#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/UserPrefManager.h"

namespace keyvant {
namespace {

constexpr const char* kCoachMarkPrefix = "Coach_";

void postAnswered() {
  platform::NotificationCenter::defaultCenter().post(PVUtilAppBuild::kSessionExpiredAnsweredNotification, nullptr);
}

// The pop-up's answer, posted once: as the person answers, or, when the pop-up goes without an
// answer (taken away with the screen it stood over), once it has gone, so that nothing waits for an
// answer that cannot come.
class AnswerOnce {
 public:
  AnswerOnce() = default;
  AnswerOnce(const AnswerOnce&) = delete;
  AnswerOnce& operator=(const AnswerOnce&) = delete;
  ~AnswerOnce() {
    if (!given_) platform::DispatchQueue::main()->async(postAnswered);
  }
  void give() {
    given_ = true;
    postAnswered();
  }

 private:
  bool given_ = false;
};

}  // namespace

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

void PVUtilAppBuild::sessionExpired(const std::set<SignOutCause>& causes,
                                    const std::optional<std::string>& alsoRemoved) {
  const auto window = platform::ui::Application::shared().keyWindow();
  const auto visible =
      window ? UIWindowExtension::getVisibleViewControllerFrom(window->rootViewController()) : nullptr;
  // Nobody to tell: nothing waits for an answer that cannot come.
  if (!visible) return postAnswered();
  // A phone removed elsewhere is said first: signing in again is what adds it back.
  std::string said;
  for (const auto cause : {SignOutCause::phoneRemoved, SignOutCause::sessionEnded}) {
    if (!causes.contains(cause)) continue;
    said += (said.empty() ? "" : "\n\n") +
            Localized::string(cause == SignOutCause::phoneRemoved ? "Common_phone_removed" : "Common_session_expired");
  }
  // Said once, however many of the account's requests found the session dead; its answer is the one.
  if (const auto shown = std::dynamic_pointer_cast<PVPopUpAlertController>(visible);
      shown && shown->subTitleString && shown->subTitleString->starts_with(said)) {
    return;
  }
  UIViewControllerExtension::showPopUpAlert(
      visible, std::nullopt, alsoRemoved ? said + "\n\n" + *alsoRemoved : said, nullptr,
      Localized::string("Common_ok"), std::nullopt,
      [answer = std::make_shared<AnswerOnce>()] {
        // With no account current the tabs' screens were the signed-out account's: what was typed
        // in them can no longer be sent, so it holds the chooser back no longer.
        const auto shown = platform::ui::Application::shared().keyWindow();
        const auto tabs =
            std::dynamic_pointer_cast<PVTabBarController>(shown ? shown->rootViewController() : nullptr);
        if (tabs && !PVUserHandler::shared()->getCurrentUser()) tabs->closeFormerAccountsScreens();
        // At once: what waited for the answer goes over the chooser, not under its swap.
        PVUIUtil::shared()->showAccountChooserIfNeeded(PVUIUtil::RootSwap::now);
        answer->give();
      },
      nullptr, true);
}

std::function<void()> PVUtilAppBuild::accountSigningOut(const LeavingAccount& account) {
  const auto analyticsUser = account.email;
  const auto baseDomain = AnalyticsFacade::baseDomainOfLocation(account.location);
  const auto searchUser = searchkit::KeloSearchKit::kuidNumber(account.kuid);
  return [analyticsUser, baseDomain, searchUser] {
    // On the main queue, where the app's other analytics and search calls run; by then the account's
    // items have gone, and the search asks for the account now current.
    platform::DispatchQueue::main()->async([analyticsUser, baseDomain, searchUser] {
      if (analyticsUser) AnalyticsFacade::shared()->trackLogOut(*analyticsUser, baseDomain);
      const auto search = searchkit::KeloSearchKit::sharedInstance();
      if (searchUser) search->clearSignedOutUserData(*searchUser);
      search->followCurrentUser();
    });
  };
}

std::optional<std::string> PVUtilAppBuild::removedWithAccount(const std::string& kuid) const {
  return SignOutCodesNotice::afterSignOutOf(kuid);
}

std::vector<std::string> PVUtilAppBuild::userDefaultsOfAccount(const std::string& kuid) const {
  std::vector<std::string> keys;
  if (const auto account = searchkit::KeloSearchKit::kuidNumber(kuid)) {
    for (const auto& prefix : searchkit::UserPrefManager::allKeys()) {
      keys.push_back(searchkit::UserPrefManager::preferenceKey(prefix, *account));
    }
  }
  // The codes' backup is the preferred sync account's.
  if (PreferredSyncAccount::storedKuid() == kuid) {
    keys.insert(keys.end(), {k_PreferredSyncAccountKUID, PreferredSyncAccount::kAuthSyncEnable,
                             PreferredSyncAccount::kLastSyncedTime, LastSyncedBackup::kKey});
  }
  // The tours the person has been through are the phone's, kept while any account stays.
  for (const auto& [key, value] : platform::UserDefaults::standard().dictionaryRepresentation()) {
    if (key.starts_with(kCoachMarkPrefix)) keys.push_back(key);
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
