#pragma once

#include <mutex>
#include <vector>

#include "platform/notifications/NotificationContentExtension.h"
#include "platform/notifications/NotificationExtensionContext.h"
#include "platform/notifications/NotificationResponse.h"

namespace platform::notifications {

// The system's side of an expanded notification: whether the extension's interface is showing,
// and what the extension and its answers asked for. Safe from any thread.
class NotificationInterface final : public NotificationExtensionContext {
 public:
  void show();
  bool isShown() const;
  // Applies the extension's answer to `response`.
  void handleResponseOption(NotificationContentExtensionResponseOption option,
                            const NotificationResponse& response);

  void dismissNotificationContentExtension() override;
  void performNotificationDefaultAction() override;
  void mediaPlayingStarted() override;
  void mediaPlayingPaused() override;

  std::vector<NotificationContentExtensionResponseOption> responseOptions() const;
  // Actions handed on to the app.
  std::vector<NotificationResponse> forwardedResponses() const;
  int dismissRequests() const;
  int defaultActionRequests() const;
  bool isMediaPlaying() const;

 private:
  mutable std::mutex mutex_;
  bool shown_ = false;
  std::vector<NotificationContentExtensionResponseOption> responseOptions_;
  std::vector<NotificationResponse> forwardedResponses_;
  int dismissRequests_ = 0;
  int defaultActionRequests_ = 0;
  bool mediaPlaying_ = false;
};

}  // namespace platform::notifications
