#include "app/AnalyticsSDKFacade.h"

#include "KAnalytics/common/KAnalytics.h"

namespace keyvant {

void AnalyticsSDKFacade::initializeWithVerbose(bool verbose) { kanalytics::KAnalytics::initializeWithVerbose(verbose); }

int AnalyticsSDKFacade::getPrivacyStatusOfUser(const std::string& user, const std::optional<std::string>& baseDomain) {
  return static_cast<int>(kanalytics::KAnalytics::getPrivacyStatusOfUser(user, baseDomain));
}

void AnalyticsSDKFacade::trackLogIn(const std::string& user, const std::optional<std::string>& baseDomain) {
  kanalytics::KAnalytics::trackLogIn(user, baseDomain);
}

void AnalyticsSDKFacade::setCurrentUser(const std::string& user, const std::optional<std::string>& baseDomain) {
  kanalytics::KAnalytics::setCurrentUser(user, baseDomain);
}

void AnalyticsSDKFacade::setUserConsentDismissCompletionHandler(ConsentDismissHandler handler) {
  kanalytics::KAnalytics::setUserConsentDismissCompletionHandler(std::move(handler));
}

}  // namespace keyvant
