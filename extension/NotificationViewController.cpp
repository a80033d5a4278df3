/*
 * Turns an action on a sign-in notification into a server answer. The response handler parses the
 * rfid string into a key-value map and passes it to the allow or deny path, then tells the system
 * to dismiss without waiting. Both paths check for the device key and register the change before
 * sending, and share one completion that stops the indicator and clears the notifications. That
 * completion runs after the interface may have gone, so it holds the controller strongly and
 * reaches views through weak pointers.
 */
#include "extension/NotificationViewController.h"

#include <nlohmann/json.hpp>

#include "app/DeviceKeyPair.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVBiometricAuthenticator.h"
#include "app/PVMFAPrefAPIHandler.h"
#include "app/PVNotification.h"
#include "app/PVUtil.h"
#include "extension/RfidParser.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Label.h"
#include "platform/ui/SystemVersion.h"
#include "platform/ui/View.h"

namespace keyvant {
namespace {

constexpr const char* kRfidKey = "rfid";
constexpr const char* kKuidKey = "kuid";
constexpr const char* kTokenIDKey = "tokenid";
constexpr const char* kURLKey = "url";

// Keeps an absent key (nullopt) distinct from a key with an empty value, which is returned as an
// empty string.
std::optional<std::string> valueOf(const NotificationViewController::PushInfo& pushInfo, const char* key) {
  const auto found = pushInfo.find(key);
  return found == pushInfo.end() ? std::nullopt : std::optional<std::string>(found->second);
}

}  // namespace

NotificationViewController::NotificationViewController(
    std::weak_ptr<platform::notifications::NotificationExtensionContext> context)
    : extensionContext_(std::move(context)) {}

// The fields are weak, so each subview must be added to the view before its local pointer goes;
// from then on the view hierarchy keeps it alive.
void NotificationViewController::loadView() {
  ViewController::loadView();
  auto title = std::make_shared<platform::ui::Label>();
  auto content = std::make_shared<platform::ui::Label>();
  auto loading = std::make_shared<platform::ui::ActivityIndicatorView>();
  view()->addSubview(title);
  view()->addSubview(content);
  view()->addSubview(loading);
  titleLabel_ = title;
  contentLabel_ = content;
  loadingView_ = loading;
}

void NotificationViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  if (const auto loading = loadingView()) loading->setHidden(true);
  // The key lookup and the flag written in finishRequest both read the configuration from this
  // shared object, so it is set up before any answer.
  PVUtil::shared()->initilialise(PVConfiguration::LiveMDM);
}

void NotificationViewController::didReceiveNotification(const platform::notifications::Notification& notification) {
  if (const auto title = titleLabel()) title->setText(notification.request.content.title);
  if (const auto content = contentLabel()) content->setText(notification.request.content.body);
  if (const auto loading = loadingView()) view()->bringSubviewToFront(loading);
}

void NotificationViewController::didReceiveNotificationResponse(
    const platform::notifications::NotificationResponse& response, ResponseCompletion completion) {
  // Kept first because finishRequest needs it later, from the answer's completion, when this
  // response is gone.
  notificationIdentifier_ = response.notification.request.identifier;
  const auto& userInfo = response.notification.request.content.userInfo;
  const auto rfid = userInfo.find(kRfidKey);
  // A missing or non-string value sends no answer, yet the completion below still runs.
  if (rfid != userInfo.end() && rfid->is_string()) {
    const auto pushInfo = RfidParser::parse(rfid->get<std::string>());
    if (response.actionIdentifier == PVNotification::kAllowAction) {
      allowRequest(pushInfo);
    } else if (response.actionIdentifier == PVNotification::kDenyAction) {
      denyRequest(pushInfo);
    }
  }
  completion(platform::notifications::NotificationContentExtensionResponseOption::dismiss);
}

// Approves directly unless the user has biometrics on; then approval waits for the confirmation. A
// request without a kuid, or for a user this phone doesn't know, sends nothing.
void NotificationViewController::allowRequest(const PushInfo& pushInfo) {
  const auto kuid = valueOf(pushInfo, kKuidKey);
  if (!kuid) return;
  const auto user = PVUserHandler::shared()->getUser(*kuid);
  if (!user) return;
  if (!user->isBiometric) {
    approveRequest(pushInfo);
    return;
  }
  PVBiometricAuthenticator::showBiometricConfirmation(
      retained(), [self = retained(), pushInfo](std::optional<platform::Error> error) {
        // A failed or cancelled confirmation sends nothing, so the request stays open.
        if (!error) self->approveRequest(pushInfo);
      });
}

void NotificationViewController::approveRequest(const PushInfo& pushInfo) {
  const auto url = valueOf(pushInfo, kURLKey);
  const auto kuid = valueOf(pushInfo, kKuidKey);
  if (!url || !kuid) return;
  setLoading(true);
  const auto tokenID = valueOf(pushInfo, kTokenIDKey);
  if (!tokenID) return;
  if (!holdsDeviceKey()) return setLoading(false);
  // Approve and deny build the same key from kuid and token id, so a Deny tapped while an Allow
  // for that request runs is not sent either.
  const auto change = changes_->begin(ChangesUnderWay::signInApproval(*kuid, *tokenID), nullptr);
  if (!change) return;
  PVMFAPrefAPIHandler::shared()->approveSignin(*change, false, *tokenID, *url, finishOnceTaken(*tokenID));
}

// Needs no biometric confirmation, unlike allowing. All three values are checked before the
// indicator starts.
void NotificationViewController::denyRequest(const PushInfo& pushInfo) {
  const auto tokenID = valueOf(pushInfo, kTokenIDKey);
  const auto url = valueOf(pushInfo, kURLKey);
  const auto kuid = valueOf(pushInfo, kKuidKey);
  if (!tokenID || !url || !kuid) return;
  setLoading(true);
  if (!holdsDeviceKey()) return setLoading(false);
  const auto change = changes_->begin(ChangesUnderWay::signInApproval(*kuid, *tokenID), nullptr);
  if (!change) return;
  PVMFAPrefAPIHandler::shared()->denySignIn(*change, *tokenID, *url, finishOnceTaken(*tokenID));
}

PVMFAPrefAPIHandler::Response NotificationViewController::finishOnceTaken(const std::string& tokenID) {
  return [self = retained(), tokenID](std::optional<nlohmann::json>, std::optional<platform::Error> error,
                                      const std::string&) {
    // Comes before the outcome is looked at, so the indicator stops on success and on every error.
    self->setLoading(false);
    if (!error) return self->finishRequest(tokenID);
    // A request decided already (on another phone) can no longer be answered: it goes, unflagged.
    if (PVMFAPrefAPIHandler::isAlreadyDecided(*error)) return self->finishRequest(std::nullopt);
    // An answer the server did not take otherwise, whatever it was, leaves the request to be
    // answered again from the notification or in the app.
  };
}

bool NotificationViewController::holdsDeviceKey() {
  return DeviceKeyPair::configured(PVUtil::shared()->appConfig()).getPrivateKeyRef() != nullptr;
}

// For token "T1" taken by the server, "T1" is set to true in the extension group's defaults; for a
// request decided elsewhere nullopt comes in and no flag is written.
void NotificationViewController::finishRequest(const std::optional<std::string>& tokenID) {
  auto& center = platform::notifications::UserNotificationCenter::current();
  center.removeAllPendingNotificationRequests();
  center.removeAllDeliveredNotifications();
  // Carries only a badge of 0: adding it under the old identifier resets the app's badge. It must
  // follow the removals, which would otherwise take it away too.
  platform::notifications::NotificationContent clearedBadge;
  clearedBadge.badge = 0;
  if (tokenID) {
    platform::UserDefaults(PVUtil::shared()->appConfig().extnGroup()).set(platform::PropertyValue(true), *tokenID);
  }
  if (!notificationIdentifier_) return;
  center.add({*notificationIdentifier_, clearedBadge});
  if (!platform::ui::SystemVersion::isAtLeast(kDismissibleSystemVersion)) return;
  if (const auto context = extensionContext_.lock()) context->dismissNotificationContentExtension();
}

// Requires that a shared_ptr already owns the controller, so it can't be called from the
// constructor.
std::shared_ptr<NotificationViewController> NotificationViewController::retained() {
  return std::static_pointer_cast<NotificationViewController>(Responder::shared_from_this());
}

void NotificationViewController::setLoading(bool loading) const {
  const auto indicator = loadingView();
  // An answer can arrive after the view has been released, and then there is nothing to update.
  if (!indicator) return;
  if (loading) {
    indicator->startAnimating();
  } else {
    indicator->stopAnimating();
  }
}

}  // namespace keyvant
