#include "KAnalytics/common/KAnalytics.h"

#include "KAnalytics/Theme/KAThemeManager.h"
#include "KAnalytics/common/KACustomHandlerManager.h"

#include <stdexcept>
#include <vector>

#include "KAnalytics/Logger/KALog.h"
#include "KAnalytics/common/KABundle.h"
#include "KAnalytics/common/KADecimalText.h"
#include "KAnalytics/common/KAEngine.h"
#include "KAnalytics/common/KAFileManager.h"
#include "KAnalytics/common/KAPIIManager.h"
#include "KAnalytics/common/KAStoreReviewManager.h"
#include "KAnalytics/common/KAUpdateManager.h"
#include "KAnalytics/common/KAnalyticsUIApplication.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Guarded.h"
#include "platform/foundation/PropertyList.h"

namespace kanalytics {
namespace {

platform::Guarded<std::function<void()>>& customEventsProtocolHook() {
  static platform::Guarded<std::function<void()>> hook;
  return hook;
}

// One key of the two lists, read with the number conversions of the platform: a number, a
// boolean or a text that converts.
class StartUpLists {
 public:
  StartUpLists() : bundle_(platform::Bundle::main()) {
    if (const auto path = bundle_.pathForResource(KAnalytics::kConfigurationName, "plist")) {
      if (auto list = platform::PropertyList::readFile(*path); list && list->dictionaryValue()) {
        configuration_ = *list->dictionaryValue();
      }
    }
  }

  std::optional<platform::PropertyValue> information(const std::string& key) const {
    return bundle_.objectForInfoDictionaryKey(key);
  }
  std::optional<platform::PropertyValue> configuration(const std::string& key) const {
    const auto found = configuration_.find(key);
    if (found == configuration_.end()) return std::nullopt;
    return found->second;
  }
  std::optional<platform::PropertyValue> informationElseConfiguration(const std::string& key) const {
    if (auto value = information(key)) return value;
    return configuration(key);
  }

  static std::optional<std::int64_t> integer(const std::optional<platform::PropertyValue>& value) {
    if (!value) return std::nullopt;
    if (const auto number = value->integerValue()) return number;
    if (const auto flag = value->boolValue()) return *flag ? 1 : 0;
    if (const auto real = value->doubleValue()) return static_cast<std::int64_t>(*real);
    if (const auto* text = value->stringValue()) return KADecimalText::parse(*text).value_or(0);
    return std::nullopt;
  }
  static std::optional<bool> flag(const std::optional<platform::PropertyValue>& value) {
    const auto number = integer(value);
    if (!number) return std::nullopt;
    return *number != 0;
  }
  static std::optional<std::string> text(const std::optional<platform::PropertyValue>& value) {
    if (!value || !value->stringValue()) return std::nullopt;
    return *value->stringValue();
  }

 private:
  platform::Bundle bundle_;
  platform::PropertyValue::Dictionary configuration_;
};

}  // namespace

void KAnalytics::setCustomEventsProtocolHook(std::function<void()> hook) {
  customEventsProtocolHook().set(std::move(hook));
}

void KAnalytics::initializeWithVerbose(bool verbose) {
  if (const auto hook = customEventsProtocolHook().get()) hook();
  const StartUpLists lists;
  const auto debugMode = StartUpLists::integer(lists.information("KA_DEBUG_MODE")).value_or(0);
  const auto buildType = StartUpLists::integer(lists.configuration("KA_BUILD_TYPE")).value_or(1);
  auto& files = KAFileManager::sharedInstance();
  files.setDebugMode(debugMode);
  const auto apiKey = StartUpLists::text(lists.informationElseConfiguration("KA_API_KEY")).value_or("");
  if (const auto group = StartUpLists::text(lists.informationElseConfiguration("KA_APP_GROUP_IDENTIFIER"));
      group && !group->empty()) {
    files.setExtensionAppGroup(*group);
  }
  if (const auto server = StartUpLists::text(lists.configuration("KA_SERVER_URL"))) {
    KAPIIManager::sharedManager().setServerURL(*server);
  }
  setShouldLog(StartUpLists::flag(lists.configuration("KA_SHOULD_LOG")).value_or(verbose));
  setshouldDetailLog(StartUpLists::flag(lists.configuration("KA_SHOULD_DETAIL_LOG")).value_or(verbose));
  KAEngine::sharedInstance().initializeWithApiToken(apiKey, buildType, debugMode);
  setAutomaticEventTracking(
      StartUpLists::flag(lists.configuration("KA_ENABLE_AUTOMATIC_TRACKING")).value_or(false));
  if (const auto interval = StartUpLists::integer(lists.configuration("KA_FLUSH_INTERVAL")))
    setFlushInterval(*interval);
  startMonitoringWithShake(StartUpLists::flag(lists.configuration("KA_ENABLE_SHAKE_TO_FEEDBACK")).value_or(false),
                           StartUpLists::flag(lists.configuration("KA_DETECT_SCREEN_SHOT")).value_or(false),
                           StartUpLists::integer(lists.configuration("KA_MAX_TOLERANCE_LIMIT")).value_or(1));
  enableRateUsAndReview(StartUpLists::flag(lists.configuration("KA_ENABLE_RATEUS_REVIEW")).value_or(false));
  enableRemoteConfig(StartUpLists::flag(lists.configuration("KA_ENABLE_REMOTE_CONFIG")).value_or(false));
}

void KAnalytics::initializeWithApiToken(const std::string& apiToken, std::int64_t andDebugMode) {
  KAFileManager::sharedInstance().setDebugMode(andDebugMode);
  KAEngine::sharedInstance().initializeWithApiToken(apiToken, 1, andDebugMode);
}

void KAnalytics::initializeWithApiToken(const std::string& apiToken, const std::string& appGroup,
                                        std::int64_t andDebugMode) {
  KAFileManager::sharedInstance().setExtensionAppGroup(appGroup);
  initializeWithApiToken(apiToken, andDebugMode);
}

std::string KAnalytics::getLocalizableStringForKey(const std::string& key) {
  return KABundle::getInstance().localizedString(key);
}

void KAnalytics::setDefaultLanguage(const std::string& languageCode) { KABundle::getInstance().setLang(languageCode); }

void KAnalytics::startExtensionSession(const std::string& appGroup) {
  KAFileManager::sharedInstance().setExtensionAppGroup(appGroup);
  KAEngine::sharedInstance().startAppexSession();
}

void KAnalytics::stopExtensionSession() { KAEngine::sharedInstance().stopAppexSession(); }

void KAnalytics::trackEvent(const std::string& eventId,
                            const std::optional<platform::PropertyValue>& andProperties, bool isTimed) {
  KAEngine::sharedInstance().trackEvent(eventId, andProperties, isTimed);
}

void KAnalytics::trackEvent(const std::string& name) { KAEngine::sharedInstance().trackEvent(name); }

void KAnalytics::trackEvent(const std::string& name, const std::string& withGroupName) {
  trackEvent(name, withGroupName, platform::PropertyValue::Dictionary{});
}

namespace {

std::optional<platform::PropertyValue> engineProperties(const KAnalytics::Properties& properties) {
  if (!properties) return std::nullopt;
  return platform::PropertyValue(*properties);
}

}  // namespace

void KAnalytics::trackEvent(const std::string& name, const Properties& withProperties) {
  KAEngine::sharedInstance().trackEvent(name, std::nullopt, engineProperties(withProperties), false);
}

void KAnalytics::trackEvent(const std::string& name, const std::string& andGroupName,
                            const Properties& withProperties) {
  KAEngine::sharedInstance().trackEvent(name, andGroupName, engineProperties(withProperties), false);
}

void KAnalytics::startTimedEvent(const std::string& name) {
  KAEngine::sharedInstance().startTimedEvent(name, std::nullopt, std::nullopt);
}

void KAnalytics::startTimedEvent(const std::string& name, const std::string& group) {
  KAEngine::sharedInstance().startTimedEvent(name, group, std::nullopt);
}

void KAnalytics::startTimedEvent(const std::string& name, const std::string& group, const Properties& andProperties) {
  KAEngine::sharedInstance().startTimedEvent(name, group, engineProperties(andProperties));
}

void KAnalytics::endTimedEvent(const std::string& name) { KAEngine::sharedInstance().endTimedEvent(name, std::nullopt); }

void KAnalytics::endTimedEvent(const std::string& name, const std::string& withGroup) {
  KAEngine::sharedInstance().endTimedEvent(name, withGroup);
}

void KAnalytics::flushEvents() { KAEngine::sharedInstance().flushEvents(); }

void KAnalytics::setUserAgent(const std::string& agent) { KAEngine::sharedInstance().setUserAgent(agent); }

void KAnalytics::reset() { KAEngine::sharedInstance().reset(); }

void KAnalytics::trackError(const platform::Error& error) { KAEngine::sharedInstance().trackError(error); }

void KAnalytics::trackException(const KANonFatalErrorObject::Exception& exception) {
  KAEngine::sharedInstance().trackException(exception);
}

namespace {

// The range error leaves a function that promised not to throw, so nothing can catch it.
[[noreturn]] void raiseUnhandledRangeError() noexcept {
  const std::vector<int> nothing;
  static_cast<void>(nothing.at(nothing.size()));
  std::abort();
}

}  // namespace

void KAnalytics::crash() { raiseUnhandledRangeError(); }

namespace {

KAEngine& engineForUser(const std::string& user, const std::optional<std::string>& baseDomain) {
  auto& engine = KAEngine::sharedInstance();
  engine.setBaseDomain(baseDomain.value_or(engine.getDCLBD()), user);
  return engine;
}

}  // namespace

void KAnalytics::trackSignUp(const std::string& user, const std::optional<std::string>& baseDomain) {
  engineForUser(user, baseDomain).trackSignUp(user);
}

void KAnalytics::trackSignUp(const std::string& user, std::int64_t withOption,
                             const std::optional<std::string>& baseDomain) {
  engineForUser(user, baseDomain).trackSignUp(user, withOption);
}

void KAnalytics::trackLogIn(const std::string& user, const std::optional<std::string>& baseDomain) {
  engineForUser(user, baseDomain).trackLogIn(user);
}

void KAnalytics::trackLogIn(const std::string& user, std::int64_t withOption,
                            const std::optional<std::string>& baseDomain) {
  engineForUser(user, baseDomain).trackLogIn(user, withOption);
}

void KAnalytics::setCurrentUser(const std::string& user, const std::optional<std::string>& baseDomain) {
  engineForUser(user, baseDomain).setCurrentUser(user);
}

void KAnalytics::setCurrentUser(const std::string& user, std::int64_t withOption,
                                const std::optional<std::string>& baseDomain) {
  engineForUser(user, baseDomain).setCurrentUser(user, withOption);
}

void KAnalytics::trackLogOut(const std::string& user, const std::optional<std::string>& baseDomain) {
  KAEngine::sharedInstance().trackLogOut(user, baseDomain);
}

// The engine's own answer: YES while a user is signed in.
bool KAnalytics::isUserLoggedIn() { return KAEngine::sharedInstance().isUserLoggedIn(); }

void KAnalytics::trackWithPII(bool enabled) { KAEngine::sharedInstance().trackWithPII(enabled); }

bool KAnalytics::pIITrackingStatus() { return KAEngine::sharedInstance().shouldSendPersonalizedData(); }

void KAnalytics::setCrashReportStatus(bool enabled) { KAEngine::sharedInstance().setCrashReportStatus(enabled); }

bool KAnalytics::crashReportStatus() { return KAPIIManager::sharedManager().shouldSendCrashReport(); }

std::int64_t KAnalytics::getPrivacyStatusOfUser(const std::string& user,
                                                const std::optional<std::string>& baseDomain) {
  return KAEngine::sharedInstance().getPrivacyStatusForUser(user, baseDomain);
}

std::int64_t KAnalytics::getPIIStatusForEmail(const std::string& user, const std::optional<std::string>& baseDomain) {
  return getPrivacyStatusOfUser(user, baseDomain);
}

void KAnalytics::requestForPIIAuthorization() { KAEngine::sharedInstance().requestForPIIAuthorization(); }

void KAnalytics::setUserConsentPresentCompletionHandler(KAEngine::ConsentPresentBlock block) {
  KAEngine::sharedInstance().setUserConsentPresentCompletionBlock(std::move(block));
}

void KAnalytics::setUserConsentDismissCompletionHandler(std::function<void(std::int32_t)> block) {
  KAEngine::sharedInstance().setUserConsentDismissCompletionBlock(std::move(block));
}

void KAnalytics::setCrashConsentDismissCompletionHandler(std::function<void(std::int32_t)> block) {
  KAEngine::sharedInstance().setCrashConsentDismissCompletionBlock(std::move(block));
}

void KAnalytics::setCrashCustomProperty(const std::optional<platform::PropertyValue>& properties) {
  KAEngine::sharedInstance().setCrashCustomProperty(properties);
}

void KAnalytics::enableTracking(bool enabled) { KAEngine::sharedInstance().enableTracking(enabled); }

bool KAnalytics::trackingStatus() { return KAEngine::sharedInstance().shouldCollectData(); }

void KAnalytics::flush() { KAEngine::sharedInstance().flushAllImmediately(); }

void KAnalytics::setFlushInterval(std::int64_t seconds) {
  KAEngine::sharedInstance().setFlushInterval(seconds);
}

void KAnalytics::setAutomaticEventTracking(bool enabled) {
  KAEngine::sharedInstance().setEnableAutomaticEventTracking(enabled);
}

void KAnalytics::setTheme(std::shared_ptr<KATheme> theme) { KAThemeManager::setTheme(std::move(theme)); }

void KAnalytics::setSettingsTheme(std::shared_ptr<KASettingsTheme> theme) {
  KAThemeManager::setSettingsTheme(std::move(theme));
}

void KAnalytics::setFeedbackTheme(std::shared_ptr<KAFeedbackTheme> theme) {
  KAThemeManager::setFeedbackTheme(std::move(theme));
}

void KAnalytics::setUserConsentTheme(std::shared_ptr<KAUserConsentTheme> theme) {
  KAThemeManager::setUserConsentTheme(std::move(theme));
}

void KAnalytics::setAppUpdateConsentTheme(std::shared_ptr<KAAppUpdateConsentTheme> theme) {
  KAThemeManager::setAppUpdateConsentTheme(std::move(theme));
}

void KAnalytics::setCustomHandler(std::shared_ptr<KACustomHandler> handler) {
  KACustomHandlerManager::setCustomHandler(std::move(handler));
}

void KAnalytics::setPrivacyConsentType(std::int64_t type) {
  KAFileManager::sharedInstance().setPrivacyConsentType(type);
}

void KAnalytics::takeToAppStoreReviewScreen() { KAEngine::sharedInstance().takeToAppStoreReviewScreen(); }

void KAnalytics::takeToFeedbackScreen() { KAEngine::sharedInstance().takeToFeedbackScreen(); }
void KAnalytics::checkForAppUpdate(std::function<void(const std::optional<nlohmann::json>&)> block) {
  KAUpdateManager::sharedManager().checkForUpdateAvailability(std::move(block));
}

void KAnalytics::setAppUpdateAction(std::uint64_t action, const nlohmann::json& updateInfo) {
  KAEngine::sharedInstance().setAppUpdateAction(action, updateInfo);
}

void KAnalytics::setTimeZone(const std::optional<std::string>& name) {
  KAEngine::sharedInstance().setTimeZone(name);
}

bool KAnalytics::crashReportPermissionStatus() {
  return KAEngine::sharedInstance().crashReportPermissionStatus();
}

void KAnalytics::updateAlwaysSendReportStatusToMobile(bool status, std::int64_t type) {
  KAEngine::sharedInstance().updateAlwaysSendReportStatusToMobile(status, type);
}

std::shared_ptr<platform::ui::ViewController> KAnalytics::getAnalyticSettingsController() {
  return KAEngine::sharedInstance().getAnalyticSettingsController();
}

void KAnalytics::openAnalyticSettingsControllerWithNavigationController(
    const std::shared_ptr<platform::ui::NavigationController>& navigation) {
  KAEngine::sharedInstance().openPIIManagerControllerWithNavigationController(navigation);
}

void KAnalytics::openAnalyticSettingsController() { openAnalyticSettingsControllerWithNavigationController(nullptr); }

void KAnalytics::setCurrentLocation(const std::string& location) { KABundle::getInstance().setLocation(location); }

void KAnalytics::setCustomLogsDirPath(const std::filesystem::path& folder) {
  KALog::getInstance().setDirLogsPath(folder);
}

void KAnalytics::setCustomLogEncoding(std::uint64_t encoding) { KALog::getInstance().setLogEncoding(encoding); }

void KAnalytics::clearConsoleLog() { KAEngine::sharedInstance().clearConsoleLogs(); }

void KAnalytics::setShouldLog(bool enabled) { KALog::getInstance().setShouldLog(enabled); }

void KAnalytics::setshouldDetailLog(bool enabled) { KALog::getInstance().setShouldDetailLog(enabled); }

void KAnalytics::setLogLevel(std::uint64_t level) { KALog::getInstance().setLogLevel(level); }

void KAnalytics::setMaximumFileSize(std::uint64_t bytes) { KALog::getInstance().setMaximumFileSize(bytes); }

void KAnalytics::setMaximumNumberOfLogFiles(std::uint64_t count) {
  KALog::getInstance().setMaximumNumberOfLogFiles(count);
}

void KAnalytics::enableRateUsAndReview(bool enabled) {
  KAStoreReviewManager::getInstance().enableRateUsAndReview(enabled);
}

void KAnalytics::storeReviewMasterReset() { KAStoreReviewManager::getInstance().storeReviewMasterReset(); }

void KAnalytics::disableAutoPromptOnFulfillingCriteria(bool disabled) {
  KAStoreReviewManager::getInstance().disableAutoPromptOnFulfillingCriteria(disabled);
}

void KAnalytics::showPromptOnFulfillingCriteria() {
  KAStoreReviewManager::getInstance().showPromptOnFulfillingCriteria();
}

void KAnalytics::showCustomReviewPrompt() { KAStoreReviewManager::getInstance().showCustomReviewPrompt(); }

void KAnalytics::staticStoreReviewPrompt() { KAStoreReviewManager::getInstance().staticStoreReviewPrompt(); }

void KAnalytics::ka_rateUsOnStore() { staticStoreReviewPrompt(); }

void KAnalytics::updateAppRatingShownForCurrentVersion() { KAStoreReviewManager::getInstance().setAppRatingShown(); }

void KAnalytics::updateActionForAppStoreReview() {
  KAStoreReviewManager::getInstance().updateActionForAppStoreReview();
}

void KAnalytics::updateActionForFeedback() { KAStoreReviewManager::getInstance().updateActionForFeedback(); }

void KAnalytics::showFeedback() { KAEngine::sharedInstance().showFeedback(); }

void KAnalytics::showHelpMe() { KAEngine::sharedInstance().showHelpMe(); }

void KAnalytics::sendReportWithTrace(const std::string& trace, bool includeScreenName, bool includeLog,
                                     bool includeDignoInfo, const std::optional<std::string>& tag) {
  sendReportWithTrace(trace, {}, includeScreenName, includeLog, includeDignoInfo, tag);
}

void KAnalytics::sendReportWithTrace(const std::string& trace,
                                     const std::vector<std::shared_ptr<const platform::ui::Image>>& andImages,
                                     bool includeScreenName, bool includeLog, bool includeDignoInfo,
                                     const std::optional<std::string>& tag) {
  KAEngine::sharedInstance().sendReportWithTrace(trace, andImages, includeScreenName, includeLog, includeDignoInfo, tag);
}

void KAnalytics::startMonitoringWithShake(bool shake, bool detectSystemScreenshot, std::int64_t maxToleranceLimit) {
  KAEngine::sharedInstance().startMonitoringWithShake(shake, detectSystemScreenshot, maxToleranceLimit);
}

void KAnalytics::startMonitoring() { KAEngine::sharedInstance().startMonitoring(); }

void KAnalytics::startMonitoringShake() { KAEngine::sharedInstance().startMonitoringShake(); }

void KAnalytics::startMonitoringScreenShot() { KAEngine::sharedInstance().startMonitoringScreenShot(); }

void KAnalytics::stopMonitoring() { KAEngine::sharedInstance().stopMonitoring(); }

void KAnalytics::stopMonitoringShake() { KAEngine::sharedInstance().stopMonitoringShake(); }

void KAnalytics::stopMonitoringScreenShots() { KAEngine::sharedInstance().stopMonitoringScreenShots(); }

void KAnalytics::enableMonitoringShake(bool enabled) { KAEngine::sharedInstance().enableMonitoringShake(enabled); }

void KAnalytics::enableMonitoringScreenShot(bool enabled) {
  KAEngine::sharedInstance().enableMonitoringScreenShot(enabled);
}

bool KAnalytics::monitoringStatusOfShake() { return KAEngine::sharedInstance().monitoringStatusOfShake(); }

bool KAnalytics::monitoringStatusOfScreenShots() { return KAEngine::sharedInstance().monitoringStatusOfScreenShots(); }

void KAnalytics::setDiagnosticInfo(const std::optional<platform::PropertyValue::Array>& info) {
  KAEngine::sharedInstance().setDiagnosticInfo(info);
}

void KAnalytics::setSupportEmailAddress(const std::string& address) {
  KAEngine::sharedInstance().setSupportEmailAddress(address);
}

void KAnalytics::enableRemoteConfig(bool enabled) { KAEngine::sharedInstance().enableRemoteConfig(enabled); }

}  // namespace kanalytics
