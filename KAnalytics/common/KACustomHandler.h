#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Error.h"
#include "platform/foundation/URL.h"

namespace platform::ui {
class ViewController;
}

namespace kanalytics {

// The host's object that watches or takes over the SDK's consent, crash, feedback and review
// moments. Every method is optional: the SDK calls one only when respondsTo answers true for it,
// and otherwise runs its own default.
class KACustomHandler {
 public:
  enum class Method {
    userConsentPresent,
    userConsentDismiss,
    willSendCrashReport,
    crashConsentPresent,
    crashConsentDismiss,
    feedbackScreenWillOpen,
    feedbackScreenWillClose,
    sendFeedbackBegan,
    sendFeedbackEndWithSuccess,
    sendFeedbackEndWithFailure,
    setFeedbackTag,
    sendReportBegan,
    sendReportEndWithSuccess,
    sendReportEndWithFailure,
    openURL,
    willDisplayReviewPrompt,
    rateUsActionCompletionHandler,
  };

  virtual ~KACustomHandler() = default;

  virtual bool respondsTo(Method /*method*/) const { return false; }

  virtual void userConsentPresent(bool /*presented*/, const std::optional<platform::Error>& /*error*/) {}
  // 1 with identity, 0 anonymous, -2 do not track.
  virtual void userConsentDismiss(std::int32_t /*result*/) {}
  virtual void willSendCrashReport(bool /*willSend*/) {}
  virtual void crashConsentPresent(bool /*presented*/, const std::optional<platform::Error>& /*error*/) {}
  // 0 always send, 1 send, 2 not now, 3 never ask.
  virtual void crashConsentDismiss(std::int64_t /*result*/) {}
  virtual void feedbackScreenWillOpen(const std::shared_ptr<platform::ui::ViewController>& /*form*/) {}
  virtual void feedbackScreenWillClose() {}
  virtual void sendFeedbackBegan() {}
  // Called from the upload's completion, which may be off the main thread.
  virtual void sendFeedbackEndWithSuccess() {}
  virtual void sendFeedbackEndWithFailure() {}
  // The tag that goes with the feedback.
  virtual std::optional<std::string> setFeedbackTag() { return std::nullopt; }
  virtual void sendReportBegan() {}
  virtual void sendReportEndWithSuccess() {}
  virtual void sendReportEndWithFailure() {}
  virtual void openURL(const platform::URL& /*url*/) {}
  // The host shows its own prompt instead of the SDK's.
  virtual void willDisplayReviewPrompt() {}
  // 1 go to the store, 0 send feedback.
  virtual void rateUsActionCompletionHandler(std::int64_t /*action*/) {}
};

}  // namespace kanalytics
