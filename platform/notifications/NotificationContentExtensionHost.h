#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Error.h"
#include "platform/notifications/Notification.h"
#include "platform/notifications/NotificationContentExtension.h"
#include "platform/notifications/NotificationInterface.h"

namespace platform::ui {
class Window;
}

namespace platform::notifications {

// Runs a notification content extension from its library, as the system does when the user
// expands a notification: hands it the notification, then the action the user tapped, and keeps
// the interface as the extension and its answers leave it. Main thread only.
class NotificationContentExtensionHost {
 public:
  static constexpr const char* kErrorDomain = "platform.notifications.NotificationContentExtensionHost";
  static constexpr int kCannotLoadLibrary = 1;
  static constexpr int kNoEntryPoint = 2;
  static constexpr int kNoExtension = 3;

  // Absent, with the reason in `error`, when the library cannot be loaded or makes no extension.
  // A loaded library stays loaded for the rest of the process: its code may still be running
  // in completions that outlive the host.
  static std::unique_ptr<NotificationContentExtensionHost> load(const std::filesystem::path& library,
                                                                std::optional<Error>* error = nullptr);
  // Whether the library loads and exports the extension's entry point, without making one; the
  // reason in `error` when not. The library stays loaded, as above.
  static bool canLoad(const std::filesystem::path& library, std::optional<Error>* error = nullptr);

  // Shows the interface for `notification`.
  void present(Notification notification);
  // The user taps an action button; false when no notification is shown.
  bool performAction(const std::string& actionIdentifier);

  const std::optional<Notification>& notification() const { return notification_; }
  const NotificationInterface& interface() const { return *interface_; }
  // The window showing the extension's screen; absent when the extension is not a screen.
  std::shared_ptr<ui::Window> window() const { return window_; }

  // An extension that is a screen has its view loaded here, before any notification comes.
  NotificationContentExtensionHost(std::shared_ptr<NotificationInterface> interface,
                                   std::shared_ptr<NotificationContentExtension> extension);

 private:
  std::shared_ptr<NotificationInterface> interface_;
  std::shared_ptr<NotificationContentExtension> extension_;
  std::optional<Notification> notification_;
  std::shared_ptr<ui::Window> window_;
};

}  // namespace platform::notifications
