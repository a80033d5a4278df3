#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/PVMFAPrefAPIHandler.h"
#include "platform/notifications/NotificationContentExtension.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class ActivityIndicatorView;
class Label;
}  // namespace platform::ui

namespace keyvant {

// The expanded sign-in notification: shows its title and body and answers the request with Allow
// or Deny without opening the app. The system calls it on the main thread; each answer's
// completion keeps it alive after the interface is dismissed.
class NotificationViewController final
    : public platform::ui::ViewController,
      public platform::notifications::NotificationContentExtension {
 public:
  using PushInfo = std::map<std::string, std::string>;

  // Below this system version the content view stays up after a finished request.
  static constexpr int kDismissibleSystemVersion = 12;

  explicit NotificationViewController(std::weak_ptr<platform::notifications::NotificationExtensionContext> context);

  void loadView() override;
  void viewDidLoad() override;

  void didReceiveNotification(const platform::notifications::Notification& notification) override;
  // Dismisses at once, whatever the action, before any answer comes.
  void didReceiveNotificationResponse(const platform::notifications::NotificationResponse& response,
                                      ResponseCompletion completion) override;

  std::shared_ptr<platform::ui::Label> contentLabel() const { return contentLabel_.lock(); }
  std::shared_ptr<platform::ui::ActivityIndicatorView> loadingView() const { return loadingView_.lock(); }
  std::shared_ptr<platform::ui::Label> titleLabel() const { return titleLabel_.lock(); }
  const std::optional<std::string>& notificationIdentifier() const { return notificationIdentifier_; }

 private:
  void allowRequest(const PushInfo& pushInfo);
  void approveRequest(const PushInfo& pushInfo);
  void denyRequest(const PushInfo& pushInfo);
  // The completion of an answer: the request is finished once the server took it, or found it
  // decided already.
  PVMFAPrefAPIHandler::Response finishOnceTaken(const std::string& tokenID);
  // The phone's key, as the extension reaches it: the copy the app keeps in the extension's group.
  // Without it an answer could not be signed, and the server would refuse it.
  static bool holdsDeviceKey();
  // Clears the app's notifications and badge, flags the token id when given, and dismisses.
  void finishRequest(const std::optional<std::string>& tokenID);
  void setLoading(bool loading) const;
  std::shared_ptr<NotificationViewController> retained();

  std::weak_ptr<platform::notifications::NotificationExtensionContext> extensionContext_;
  std::weak_ptr<platform::ui::Label> contentLabel_;
  std::weak_ptr<platform::ui::ActivityIndicatorView> loadingView_;
  std::weak_ptr<platform::ui::Label> titleLabel_;
  std::optional<std::string> notificationIdentifier_;
  // The answers this extension sends, each once: a second tap of an action while its answer runs
  // sends nothing.
  const std::shared_ptr<ChangesUnderWay> changes_ = std::make_shared<ChangesUnderWay>();
};

}  // namespace keyvant
