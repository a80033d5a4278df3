#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "app/KAEventType.h"

namespace platform::ui {
class ViewController;
}

namespace keyvant {

class PVAnalyticsFeedbackTheme;
class PVAnalyticsSettingsTheme;
class PVAnalyticsTheme;
class PVAnalyticsUserConsentScreenTheme;

// The analytics SDK's class operations that the app's start-up calls. Until the app links the
// SDK they do nothing; the SDK's binding overrides them.
class AnalyticsFacade {
 public:
  using UpdateInformation = std::function<void(std::optional<nlohmann::json> information)>;
  using ConsentDismissHandler = std::function<void(std::int32_t result)>;
  // No consent decision recorded for the user.
  static constexpr int kNoConsentStatus = -1;

  virtual ~AnalyticsFacade() = default;

  // The SDK the app's class operations reach: the one the app delegate was made with, else one
  // that records nothing.
  static std::shared_ptr<AnalyticsFacade> shared();
  static void setShared(std::shared_ptr<AnalyticsFacade> facade);

  virtual void initializeWithVerbose(bool /*verbose*/) {}
  // The SDK keeps each theme for the life of the process.
  virtual void setTheme(std::shared_ptr<PVAnalyticsTheme> /*theme*/) {}
  virtual void setSettingsTheme(std::shared_ptr<PVAnalyticsSettingsTheme> /*theme*/) {}
  virtual void setFeedbackTheme(std::shared_ptr<PVAnalyticsFeedbackTheme> /*theme*/) {}
  virtual void setUserConsentTheme(std::shared_ptr<PVAnalyticsUserConsentScreenTheme> /*theme*/) {}
  // Asks the analytics server whether the app has an update, and tells the user.
  virtual void checkForAppUpdate(UpdateInformation /*block*/) {}
  // Records one catalogue event without properties.
  virtual void trackEvent(KAEventType /*type*/) {}
  // Shows the store's rating prompt when the SDK's rules say one is due.
  virtual void staticStoreReviewPrompt() {}

  // Consent of an analytics user (the account's e-mail address), under the data centre of
  // `baseDomain` when one is given, else the build's default domain. Until the SDK is linked the
  // users handed over are kept in memory: one not seen yet has no decision, and the log-in that asks
  // for consent shows no dialog, so it tells the dismiss handler at once.
  virtual int getPrivacyStatusOfUser(const std::string& user, const std::optional<std::string>& baseDomain = {});
  // Records the log-in and asks for consent; the dismiss handler runs when that has closed.
  virtual void trackLogIn(const std::string& user, const std::optional<std::string>& baseDomain = {});
  virtual void setCurrentUser(const std::string& user, const std::optional<std::string>& baseDomain = {});
  // The user's log-out: when it is the current one, the SDK goes on without a user.
  virtual void trackLogOut(const std::string& /*user*/,
                           const std::optional<std::string>& /*baseDomain*/ = {}) {}
  virtual void setUserConsentDismissCompletionHandler(ConsentDismissHandler handler);
  // The base domain the account's usage goes to, by the data centre single sign-on keeps for it;
  // absent for the build's default domain.
  static std::optional<std::string> baseDomainOfAccount(const std::string& kuid);
  // The same by the data centre's name.
  static std::optional<std::string> baseDomainOfLocation(const std::optional<std::string>& location);

  // The current user's consents. Until the SDK stands they last for the process, off at first.
  virtual bool trackingStatus() const { return tracking_; }
  virtual bool crashReportStatus() const { return crashReports_; }
  virtual bool pIITrackingStatus() const { return personalData_; }
  virtual void enableTracking(bool enabled) { tracking_ = enabled; }
  virtual void setCrashReportStatus(bool enabled) { crashReports_ = enabled; }
  virtual void trackWithPII(bool enabled) { personalData_ = enabled; }
  // The SDK's own text for one of its keys; absent when it has none.
  virtual std::optional<std::string> getLocalizableStringForKey(const std::string& /*key*/) const {
    return std::nullopt;
  }
  // Opens the SDK's feedback form over the app.
  virtual void showFeedback() {}
  // The SDK's privacy settings screen, for the app to push on its navigation; none until the SDK
  // is linked.
  virtual std::shared_ptr<platform::ui::ViewController> getAnalyticSettingsController() { return nullptr; }

 private:
  std::mutex mutex_;
  std::set<std::pair<std::string, std::string>> usersSeen_;
  ConsentDismissHandler consentDismissHandler_;
  std::atomic<bool> tracking_ = false;
  std::atomic<bool> crashReports_ = false;
  std::atomic<bool> personalData_ = false;
};

}  // namespace keyvant
