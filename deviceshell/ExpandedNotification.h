#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/notifications/NotificationAction.h"
#include "platform/ui/ActionResult.h"

namespace platform::notifications {
class NotificationContentExtensionHost;
}

namespace deviceshell {

// A push shown expanded, with the notification content extension's interface, as the system does
// when the person expands it: each push starts the extension from its library anew. Main thread only.
class ExpandedNotification {
 public:
  // Absent, with why in `error`, when the library cannot be loaded or has no extension's entry
  // point, so that the shell refuses it before the first push rather than at it.
  static std::unique_ptr<ExpandedNotification> open(const std::filesystem::path& extensionLibrary,
                                                    std::string& error);
  explicit ExpandedNotification(std::filesystem::path extensionLibrary);
  ~ExpandedNotification();
  ExpandedNotification(const ExpandedNotification&) = delete;
  ExpandedNotification& operator=(const ExpandedNotification&) = delete;

  // Delivers the push to the app's notifications and shows it expanded.
  platform::ui::ActionResult present(const nlohmann::json& payload);
  // The person taps the action named `name` (its title or identifier) under the shown
  // notification; absent when no notification is shown or it offers no such action.
  std::optional<platform::ui::ActionResult> tapAction(const std::string& name);
  // The notification with its actions; empty while none is shown.
  std::string render() const;
  // Whether a notification is shown expanded, over the app, which a person cannot reach meanwhile.
  bool isShown() const;
  // The person taps beside the shown notification: it closes without an answer, and the app shows.
  void close();

 private:
  // The actions of the shown notification's category, as the app registered them.
  std::vector<platform::notifications::NotificationAction> actions() const;

  const std::filesystem::path library_;
  std::unique_ptr<platform::notifications::NotificationContentExtensionHost> host_;
  int delivered_ = 0;
};

}  // namespace deviceshell
