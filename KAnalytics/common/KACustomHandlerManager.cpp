/*
 * Passes the SDK's consent, report, feedback and rating moments to the one handler the host may
 * have registered. Every call goes through handlerFor, which yields the handler only if it
 * responds to that particular method. For the feedback progress, the review prompt and the rating
 * action, a responding handler replaces the SDK's own behaviour; for the other moments nothing
 * happens without one.
 */
#include "KAnalytics/common/KACustomHandlerManager.h"

#include "KAnalytics/BugSquashKit/KAPresenter.h"
#include "KAnalytics/common/KABundle.h"
#include "KAnalytics/common/KAnalytics.h"
#include "KAnalytics/iOS/Alerts/KALoader.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"

namespace kanalytics {

namespace {

using Method = KACustomHandler::Method;

// Runs `task` on the main thread and waits for it; at once when already there, which the upload's
// early failures reach.
void onMainAndWait(const std::function<void()>& task) { platform::DispatchQueue::main()->sync(task); }


}  // namespace

KACustomHandlerManager& KACustomHandlerManager::sharedHandlerManager() {
  static KACustomHandlerManager manager;
  return manager;
}

void KACustomHandlerManager::setCustomHandler(std::shared_ptr<KACustomHandler> handler) {
  // The new handler takes the place of the earlier one, and an empty pointer removes it, which is
  // all that reset does.
  sharedHandlerManager().sharedCustomHandler_.set(std::move(handler));
}

void KACustomHandlerManager::reset() { setCustomHandler(nullptr); }

std::shared_ptr<KACustomHandler> KACustomHandlerManager::handlerFor(Method method) {
  // The local shared pointer keeps the handler alive while it is being asked and called, even if
  // another thread replaces it meanwhile.
  auto handler = sharedHandlerManager().sharedCustomHandler();
  // The question is put per method and per call, so a handler may take some moments and leave the
  // rest to the defaults.
  return handler && handler->respondsTo(method) ? handler : nullptr;
}

void KACustomHandlerManager::userConsentPresent(bool presented, const std::optional<platform::Error>& error) {
  if (const auto handler = handlerFor(Method::userConsentPresent))
    handler->userConsentPresent(presented, error);
}

void KACustomHandlerManager::userConsentDismiss(std::int32_t result) {
  if (const auto handler = handlerFor(Method::userConsentDismiss)) handler->userConsentDismiss(result);
}

void KACustomHandlerManager::willSendCrashReport(bool willSend) {
  if (const auto handler = handlerFor(Method::willSendCrashReport)) handler->willSendCrashReport(willSend);
}

void KACustomHandlerManager::crashConsentPresent(bool presented,
                                                 const std::optional<platform::Error>& error) {
  if (const auto handler = handlerFor(Method::crashConsentPresent))
    handler->crashConsentPresent(presented, error);
}

void KACustomHandlerManager::crashConsentDismiss(std::int64_t result) {
  if (const auto handler = handlerFor(Method::crashConsentDismiss)) handler->crashConsentDismiss(result);
}

void KACustomHandlerManager::feedbackScreenWillOpen(
    const std::shared_ptr<platform::ui::ViewController>& form) {
  if (const auto handler = handlerFor(Method::feedbackScreenWillOpen)) handler->feedbackScreenWillOpen(form);
}

void KACustomHandlerManager::feedbackScreenWillClose() {
  if (const auto handler = handlerFor(Method::feedbackScreenWillClose)) handler->feedbackScreenWillClose();
}

void KACustomHandlerManager::sendFeedbackBegan() {
  // Beginning and end are decided separately. A handler that responds here but not to the end
  // methods shows its own progress, and the SDK's loader is still told to hide later.
  if (const auto handler = handlerFor(Method::sendFeedbackBegan)) return handler->sendFeedbackBegan();
  KALoader::sharedInstance()->displayLoadingView();
}

void KACustomHandlerManager::sendFeedbackEndWithSuccess() {
  if (const auto handler = handlerFor(Method::sendFeedbackEndWithSuccess)) {
    return handler->sendFeedbackEndWithSuccess();
  }
  // Only the default work moves to the main thread; a handler is called on whichever thread the
  // caller runs. The call returns after the loader has been told to hide, so the caller must not
  // hold anything the main thread is waiting for.
  onMainAndWait([] { KALoader::sharedInstance()->hideLoadingView(); });
}

void KACustomHandlerManager::sendFeedbackEndWithFailure() {
  if (const auto handler = handlerFor(Method::sendFeedbackEndWithFailure)) {
    return handler->sendFeedbackEndWithFailure();
  }
  onMainAndWait([] {
    // The loader is hidden before the alert is shown, both in one main-thread task, so no other
    // queued main-thread work comes between them.
    KALoader::sharedInstance()->hideLoadingView();
    sharedHandlerManager().showAlertFeedbackFailure();
  });
}

std::optional<std::string> KACustomHandlerManager::setFeedbackTag() {
  // No tag is the answer both without a handler and with one that does not respond to this method.
  if (const auto handler = handlerFor(Method::setFeedbackTag)) return handler->setFeedbackTag();
  return std::nullopt;
}

void KACustomHandlerManager::sendReportBegan() {
  // The report calls only inform the host: unlike the feedback calls, they show no loader and no
  // failure alert of their own.
  if (const auto handler = handlerFor(Method::sendReportBegan)) handler->sendReportBegan();
}

void KACustomHandlerManager::sendReportEndWithSuccess() {
  if (const auto handler = handlerFor(Method::sendReportEndWithSuccess)) handler->sendReportEndWithSuccess();
}

void KACustomHandlerManager::sendReportEndWithFailure() {
  if (const auto handler = handlerFor(Method::sendReportEndWithFailure)) handler->sendReportEndWithFailure();
}

void KACustomHandlerManager::openURL(const platform::URL& url) {
  // Without a responding handler the address is dropped here; nothing else in this method opens
  // it.
  if (const auto handler = handlerFor(Method::openURL)) handler->openURL(url);
}

void KACustomHandlerManager::willDisplayReviewPrompt(const std::function<void()>& showPrompt) {
  // A responding handler takes over the prompt entirely: showPrompt is neither run nor passed on,
  // so the host has to show its own.
  if (const auto handler = handlerFor(Method::willDisplayReviewPrompt))
    return handler->willDisplayReviewPrompt();
  // Calling an empty std::function throws, hence the check.
  if (showPrompt) showPrompt();
}

void KACustomHandlerManager::rateUsActionCompletionHandler(std::int64_t action) {
  if (const auto handler = handlerFor(Method::rateUsActionCompletionHandler)) {
    return handler->rateUsActionCompletionHandler(action);
  }
  // By default 1 leads to the store's review screen and 0 to the feedback screen; any other action
  // does nothing.
  if (action == 1) {
    KAnalytics::takeToAppStoreReviewScreen();
  } else if (action == 0) {
    KAnalytics::takeToFeedbackScreen();
  }
}

// Called from the failure path's main-thread task. The texts come from the bug-report kit's table,
// so a missing one shows as empty rather than as its key.
void KACustomHandlerManager::showAlertFeedbackFailure() const {
  auto alert = platform::ui::AlertController::make(
      KABundle::getInstance().bugSquashString(""), KABundle::getInstance().bugSquashString("kanalytics.feedback.failed.alert.description"),
      platform::ui::AlertControllerStyle::alert);
  // The single button is added before the alert is presented and carries no work of its own.
  alert->addAction(platform::ui::AlertAction::make(
      KABundle::getInstance().bugSquashString("kanalytics.feedback.common.button.title.ok"), platform::ui::AlertActionStyle::standard));
  KAPresenter().showAlert(alert);
}

}  // namespace kanalytics
