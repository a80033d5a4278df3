/*
 * Keeps the state of an expanded notification as flags, counters and lists that its host and
 * others read back. One mutex guards all of it, because an extension's late answer may come from
 * another thread than the host's. The getters return copies, so a caller can go through a list
 * while new answers are added.
 */
#include "platform/notifications/NotificationInterface.h"

namespace platform::notifications {

void NotificationInterface::show() {
  std::lock_guard lock(mutex_);
  shown_ = true;
}

bool NotificationInterface::isShown() const {
  std::lock_guard lock(mutex_);
  return shown_;
}

// Each answer is recorded, even one that arrives when the interface is already hidden.
void NotificationInterface::handleResponseOption(NotificationContentExtensionResponseOption option,
                                                 const NotificationResponse& response) {
  std::lock_guard lock(mutex_);
  responseOptions_.push_back(option);
  switch (option) {
    case NotificationContentExtensionResponseOption::doNotDismiss:
      break;
    case NotificationContentExtensionResponseOption::dismissAndForwardAction:
      // Stored under the same lock as the flag, so a thread that sees this answer's dismissal also
      // finds the forwarded response.
      forwardedResponses_.push_back(response);
      shown_ = false;
      break;
    case NotificationContentExtensionResponseOption::dismiss:
      shown_ = false;
      break;
  }
}

// Counts calls, not changes: two calls in a row give 2 although the second hides nothing.
void NotificationInterface::dismissNotificationContentExtension() {
  std::lock_guard lock(mutex_);
  ++dismissRequests_;
  shown_ = false;
}

void NotificationInterface::performNotificationDefaultAction() {
  std::lock_guard lock(mutex_);
  ++defaultActionRequests_;
  shown_ = false;
}

void NotificationInterface::mediaPlayingStarted() {
  std::lock_guard lock(mutex_);
  mediaPlaying_ = true;
}

void NotificationInterface::mediaPlayingPaused() {
  std::lock_guard lock(mutex_);
  mediaPlaying_ = false;
}

std::vector<NotificationContentExtensionResponseOption> NotificationInterface::responseOptions() const {
  std::lock_guard lock(mutex_);
  return responseOptions_;
}

std::vector<NotificationResponse> NotificationInterface::forwardedResponses() const {
  std::lock_guard lock(mutex_);
  return forwardedResponses_;
}

int NotificationInterface::dismissRequests() const {
  std::lock_guard lock(mutex_);
  return dismissRequests_;
}

int NotificationInterface::defaultActionRequests() const {
  std::lock_guard lock(mutex_);
  return defaultActionRequests_;
}

bool NotificationInterface::isMediaPlaying() const {
  std::lock_guard lock(mutex_);
  return mediaPlaying_;
}

}  // namespace platform::notifications
