#pragma once

#include "app/AnalyticsFacade.h"

namespace keyvant {

// The app's analytics calls bound to the analytics SDK, which starts from the app's
// "KAnalytics-Config.plist" and information list. Catalogue events reach the SDK's engine by their
// ids from the app's own event catalogue, not through this facade.
class AnalyticsSDKFacade : public AnalyticsFacade {
 public:
  void initializeWithVerbose(bool verbose) override;
  void setTheme(std::shared_ptr<PVAnalyticsTheme> theme) override;
  void setSettingsTheme(std::shared_ptr<PVAnalyticsSettingsTheme> theme) override;
  void setFeedbackTheme(std::shared_ptr<PVAnalyticsFeedbackTheme> theme) override;
  void setUserConsentTheme(std::shared_ptr<PVAnalyticsUserConsentScreenTheme> theme) override;
  void checkForAppUpdate(UpdateInformation block) override;
  void staticStoreReviewPrompt() override;
  void showFeedback() override;
  std::shared_ptr<platform::ui::ViewController> getAnalyticSettingsController() override;
  int getPrivacyStatusOfUser(const std::string& user, const std::optional<std::string>& baseDomain = {}) override;
  void trackLogIn(const std::string& user, const std::optional<std::string>& baseDomain = {}) override;
  // An empty user signs the current one out.
  void setCurrentUser(const std::string& user, const std::optional<std::string>& baseDomain = {}) override;
  void trackLogOut(const std::string& user, const std::optional<std::string>& baseDomain = {}) override;
  void setUserConsentDismissCompletionHandler(ConsentDismissHandler handler) override;
  bool trackingStatus() const override;
  bool crashReportStatus() const override;
  bool pIITrackingStatus() const override;
  void enableTracking(bool enabled) override;
  void setCrashReportStatus(bool enabled) override;
  void trackWithPII(bool enabled) override;
  std::optional<std::string> getLocalizableStringForKey(const std::string& key) const override;
};

}  // namespace keyvant
