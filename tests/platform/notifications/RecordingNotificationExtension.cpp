// A notification content extension library for the host's tests: it writes down what it receives
// and answers each action in its own way, so the tests can see both sides of the host.
#include <memory>
#include <string>
#include <utility>

#include "platform/notifications/NotificationContentExtension.h"

using platform::notifications::Notification;
using platform::notifications::NotificationContentExtension;
using platform::notifications::NotificationContentExtensionResponseOption;
using platform::notifications::NotificationExtensionContext;
using platform::notifications::NotificationResponse;

namespace {

// Lives as long as the library, not the extension, so it can still be read after an extension is
// gone. It is built on first use.
std::string& transcript() {
  static std::string lines;
  return lines;
}

// A single slot: a second "Later" replaces the completion held before it.
NotificationContentExtension::ResponseCompletion& heldCompletion() {
  static NotificationContentExtension::ResponseCompletion completion;
  return completion;
}

class RecordingNotificationExtension final : public NotificationContentExtension {
 public:
  explicit RecordingNotificationExtension(std::shared_ptr<NotificationExtensionContext> context)
      : context_(std::move(context)) {}

  void didReceiveNotification(const Notification& notification) override {
    const auto& request = notification.request;
    // One line per call, with fields split by " | ". The tests compare the whole text, so the
    // separators and the field order are part of what they check.
    transcript() += "notification " + request.identifier + " | " + request.content.title + " | " +
                    request.content.body + " | " + request.content.categoryIdentifier + " | " +
                    request.content.userInfo.dump() + "\n";
  }

  void didReceiveNotificationResponse(const NotificationResponse& response,
                                      ResponseCompletion completion) override {
    const auto& action = response.actionIdentifier;
    transcript() += "action " + action + " on " + response.notification.request.identifier + "\n";
    if (action == "Allow") {
      completion(NotificationContentExtensionResponseOption::dismiss);
      context_->dismissNotificationContentExtension();
    } else if (action == "Deny") {
      // The answer alone would leave the interface up; the request through the context is a
      // separate signal, and the tests check the two apart.
      completion(NotificationContentExtensionResponseOption::doNotDismiss);
      context_->performNotificationDefaultAction();
    } else if (action == "Play" || action == "Pause") {
      // Here the context is told before the answer is given, the reverse of the two branches
      // above.
      action == "Play" ? context_->mediaPlayingStarted() : context_->mediaPlayingPaused();
      completion(NotificationContentExtensionResponseOption::doNotDismiss);
    } else if (action == "Later") {
      // Moved into the static slot so that it outlives this call and even this extension.
      heldCompletion() = std::move(completion);
    } else {
      // Any other action, such as "Open", gets the base class's answer, which lets the tests see
      // the default behaviour.
      NotificationContentExtension::didReceiveNotificationResponse(response, std::move(completion));
    }
  }

 private:
  std::shared_ptr<NotificationExtensionContext> context_;
};

}  // namespace

extern "C" {

// C linkage keeps the name unmangled, so it can be found by its plain name in the loaded library.
void platform_make_notification_content_extension(std::shared_ptr<NotificationExtensionContext> context,
                                                  std::shared_ptr<NotificationContentExtension>* made) {
  transcript().clear();
  *made = std::make_shared<RecordingNotificationExtension>(std::move(context));
}

// The pointer is good only until the transcript next changes, so callers must copy the text
// straight away.
const char* recording_extension_transcript() { return transcript().c_str(); }

// Answers the action held back by "Later"; false when none is held.
bool recording_extension_answer_later(int option) {
  // Taken out of the slot before it is called, so each completion is answered once and a second
  // call returns false. The slot is cleared explicitly because a move need not leave its source
  // empty.
  auto completion = std::move(heldCompletion());
  heldCompletion() = nullptr;
  if (!completion) return false;
  completion(static_cast<NotificationContentExtensionResponseOption>(option));
  return true;
}

}  // extern "C"
