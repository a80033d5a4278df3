#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "KAnalytics/common/KACustomHandler.h"
#include "platform/foundation/Guarded.h"

namespace kanalytics {

// Turns each of the SDK's host-visible moments into a call on the host's custom handler when it
// implements it, else into the SDK's own default. The handler is asked anew at every moment.
class KACustomHandlerManager {
 public:
  static KACustomHandlerManager& sharedHandlerManager();

  std::shared_ptr<KACustomHandler> sharedCustomHandler() const { return sharedCustomHandler_.get(); }
  // Kept for the process; none removes it.
  static void setCustomHandler(std::shared_ptr<KACustomHandler> handler);

  static void userConsentPresent(bool presented, const std::optional<platform::Error>& error);
  static void userConsentDismiss(std::int32_t result);
  static void willSendCrashReport(bool willSend);
  static void crashConsentPresent(bool presented, const std::optional<platform::Error>& error);
  static void crashConsentDismiss(std::int64_t result);
  static void feedbackScreenWillOpen(const std::shared_ptr<platform::ui::ViewController>& form);
  static void feedbackScreenWillClose();
  // Default: the loading overlay shows.
  static void sendFeedbackBegan();
  // Defaults, on the main thread and waited for (at once when already there): the overlay hides,
  // and after a failure the failure alert shows.
  static void sendFeedbackEndWithSuccess();
  static void sendFeedbackEndWithFailure();
  // None without a handler.
  static std::optional<std::string> setFeedbackTag();
  static void sendReportBegan();
  static void sendReportEndWithSuccess();
  static void sendReportEndWithFailure();
  static void openURL(const platform::URL& url);
  // `showPrompt` runs unless the host takes the moment.
  static void willDisplayReviewPrompt(const std::function<void()>& showPrompt);
  // Default: 1 opens the store's review page, 0 the feedback form, anything else nothing.
  static void rateUsActionCompletionHandler(std::int64_t action);

  // The alert that tells the user the feedback did not go.
  void showAlertFeedbackFailure() const;

  // No handler, for tests.
  static void reset();

 private:
  // The handler when it implements `method`.
  static std::shared_ptr<KACustomHandler> handlerFor(KACustomHandler::Method method);

  platform::Guarded<std::shared_ptr<KACustomHandler>> sharedCustomHandler_;
};

}  // namespace kanalytics
