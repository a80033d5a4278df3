/*
 * Forwards the app's analytics calls to the static functions of the same names on
 * kanalytics::KAnalytics, adding no state of its own, so two facades act on the same SDK. Most
 * calls pass straight through; the update check wraps its callback, the privacy status becomes a
 * plain int and the string lookup turns a miss into nullopt. AppDelegate::setApp initialises first
 * and hands over the four themes after that.
 */
#include "app/AnalyticsSDKFacade.h"

#include <nlohmann/json.hpp>

#include "KAnalytics/common/KAnalytics.h"
#include "app/PVAnalyticsFeedbackTheme.h"
#include "app/PVAnalyticsSettingsTheme.h"
#include "app/PVAnalyticsTheme.h"
#include "app/PVAnalyticsUserConsentScreenTheme.h"

namespace keyvant {

void AnalyticsSDKFacade::initializeWithVerbose(bool verbose) { kanalytics::KAnalytics::initializeWithVerbose(verbose); }

void AnalyticsSDKFacade::setTheme(std::shared_ptr<PVAnalyticsTheme> theme) {
  // The pointer is taken by value and moved on, so this call keeps no share of the theme once it
  // returns.
  kanalytics::KAnalytics::setTheme(std::move(theme));
}

void AnalyticsSDKFacade::setSettingsTheme(std::shared_ptr<PVAnalyticsSettingsTheme> theme) {
  kanalytics::KAnalytics::setSettingsTheme(std::move(theme));
}

void AnalyticsSDKFacade::setFeedbackTheme(std::shared_ptr<PVAnalyticsFeedbackTheme> theme) {
  kanalytics::KAnalytics::setFeedbackTheme(std::move(theme));
}

void AnalyticsSDKFacade::setUserConsentTheme(std::shared_ptr<PVAnalyticsUserConsentScreenTheme> theme) {
  kanalytics::KAnalytics::setUserConsentTheme(std::move(theme));
}
void AnalyticsSDKFacade::checkForAppUpdate(UpdateInformation block) {
  // The closure owns the block, so it can still be called after this method has returned.
  kanalytics::KAnalytics::checkForAppUpdate(
      [block = std::move(block)](const std::optional<nlohmann::json>& information) {
        // An empty block is skipped, so a caller may pass one when it has no use for the answer.
        if (block) block(information);
      });
}

void AnalyticsSDKFacade::staticStoreReviewPrompt() { kanalytics::KAnalytics::staticStoreReviewPrompt(); }

void AnalyticsSDKFacade::showFeedback() { kanalytics::KAnalytics::showFeedback(); }

std::shared_ptr<platform::ui::ViewController> AnalyticsSDKFacade::getAnalyticSettingsController() {
  return kanalytics::KAnalytics::getAnalyticSettingsController();
}

int AnalyticsSDKFacade::getPrivacyStatusOfUser(const std::string& user, const std::optional<std::string>& baseDomain) {
  // Callers get the SDK's status as a bare number and need not know its type; a renumbering in the
  // SDK would change their results with no compile error.
  return static_cast<int>(kanalytics::KAnalytics::getPrivacyStatusOfUser(user, baseDomain));
}

void AnalyticsSDKFacade::trackLogIn(const std::string& user, const std::optional<std::string>& baseDomain) {
  kanalytics::KAnalytics::trackLogIn(user, baseDomain);
}

void AnalyticsSDKFacade::setCurrentUser(const std::string& user, const std::optional<std::string>& baseDomain) {
  kanalytics::KAnalytics::setCurrentUser(user, baseDomain);
}

void AnalyticsSDKFacade::trackLogOut(const std::string& user, const std::optional<std::string>& baseDomain) {
  kanalytics::KAnalytics::trackLogOut(user, baseDomain);
}

void AnalyticsSDKFacade::setUserConsentDismissCompletionHandler(ConsentDismissHandler handler) {
  kanalytics::KAnalytics::setUserConsentDismissCompletionHandler(std::move(handler));
}

// Asked of the SDK at each call, with no copy kept here that could fall behind it.
bool AnalyticsSDKFacade::trackingStatus() const { return kanalytics::KAnalytics::trackingStatus(); }

bool AnalyticsSDKFacade::crashReportStatus() const { return kanalytics::KAnalytics::crashReportStatus(); }

bool AnalyticsSDKFacade::pIITrackingStatus() const { return kanalytics::KAnalytics::pIITrackingStatus(); }

void AnalyticsSDKFacade::enableTracking(bool enabled) { kanalytics::KAnalytics::enableTracking(enabled); }

void AnalyticsSDKFacade::setCrashReportStatus(bool enabled) { kanalytics::KAnalytics::setCrashReportStatus(enabled); }

void AnalyticsSDKFacade::trackWithPII(bool enabled) { kanalytics::KAnalytics::trackWithPII(enabled); }

std::optional<std::string> AnalyticsSDKFacade::getLocalizableStringForKey(const std::string& key) const {
  auto text = kanalytics::KAnalytics::getLocalizableStringForKey(key);
  // A text equal to its key counts as missing too: "Send" translated as "Send" gives nullopt, and
  // the caller has to supply its own wording.
  if (text.empty() || text == key) return std::nullopt;  // the key itself: no text of its own
  return text;
}

}  // namespace keyvant
