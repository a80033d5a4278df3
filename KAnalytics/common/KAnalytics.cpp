/*
 * Gives the host app one front for the SDK: nearly every call is handed straight to a shared
 * object, mostly the engine, while files, logs, themes, language and the custom handler go to
 * their own managers. Start-up is where this code decides something itself: it reads the app's
 * information list and the SDK's configuration list, fills in defaults, and sets up files, server
 * and logging before it starts the engine, then the engine's optional features. Calls that name a
 * user set the base domain first. The start-up hook is the one piece of state kept here.
 */
#include "KAnalytics/common/KAnalytics.h"

#include "KAnalytics/Theme/KAThemeManager.h"
#include "KAnalytics/common/KACustomHandlerManager.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#include "KAnalytics/Logger/KALog.h"
#include "KAnalytics/common/KABundle.h"
#include "KAnalytics/common/KADecimalText.h"
#include "KAnalytics/common/KAEngine.h"
#include "KAnalytics/common/KAFileManager.h"
#include "KAnalytics/common/KAJSONNumber.h"
#include "KAnalytics/common/KAPIIManager.h"
#include "KAnalytics/common/KAnalyticsUIApplication.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Guarded.h"
#include "platform/foundation/PropertyList.h"

namespace kanalytics {
namespace {

// The hook is built on first use, so it can be set from another file's static initialiser without
// depending on the order in which files are initialised. The guard covers setting it and reading
// it.
platform::Guarded<std::function<void()>>& customEventsProtocolHook() {
  static platform::Guarded<std::function<void()>> hook;
  return hook;
}

// One key of the two lists, read with the number conversions of the platform: a number, a
// boolean or a text that converts.
class StartUpLists {
 public:
  // The configuration list is read once, here. When the file is missing, unreadable or not a
  // dictionary, the map stays empty, so each configuration lookup finds nothing and the caller's
  // default applies.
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
  // The app's information list wins. A value there hides the configuration's even if it has the
  // wrong type: the choice is made on presence, before any conversion.
  std::optional<platform::PropertyValue> informationElseConfiguration(const std::string& key) const {
    if (auto value = information(key)) return value;
    return configuration(key);
  }

  // The kinds are tried in turn: integer, boolean, real, text. A text that does not parse counts
  // as 0, not as missing, so a caller's value_or default is not used for it: "abc" gives 0. A
  // missing key, or a value of another kind such as an array, gives none and leaves the default to
  // the caller.
  static std::optional<std::int64_t> integer(const std::optional<platform::PropertyValue>& value) {
    if (!value) return std::nullopt;
    if (const auto number = value->integerValue()) return number;
    if (const auto flag = value->boolValue()) return *flag ? 1 : 0;
    // A fraction counts by its whole part; one no integer can hold is no value.
    if (const auto real = value->doubleValue()) return KAJSONNumber::integerValue(nlohmann::json(*real));
    if (const auto* text = value->stringValue()) return KADecimalText::parse(*text).value_or(0);
    return std::nullopt;
  }
  // Goes through integer(), so whatever converts to non-zero is true: 2 is true, 0 is false, and a
  // text that does not parse is false. None is kept apart from false so that callers can supply
  // their own default.
  static std::optional<bool> flag(const std::optional<platform::PropertyValue>& value) {
    const auto number = integer(value);
    if (!number) return std::nullopt;
    return *number != 0;
  }
  // Takes real texts only; a number is not turned into one and counts as missing.
  static std::optional<std::string> text(const std::optional<platform::PropertyValue>& value) {
    if (!value || !value->stringValue()) return std::nullopt;
    return *value->stringValue();
  }

 private:
  platform::Bundle bundle_;
  platform::PropertyValue::Dictionary configuration_;
};

}  // namespace

// Replaces any earlier hook. It is run by initializeWithVerbose alone, so it must be set before
// that call; the initialisers that take a token do not run it.
void KAnalytics::setCustomEventsProtocolHook(std::function<void()> hook) {
  customEventsProtocolHook().set(std::move(hook));
}

void KAnalytics::initializeWithVerbose(bool verbose) {
  // The hook runs before the lists are read and before the engine starts, on the caller's thread.
  // With none set this step is skipped.
  if (const auto hook = customEventsProtocolHook().get()) hook();
  const StartUpLists lists;
  // The debug mode is looked up in the information list alone and the build type in the
  // configuration alone; the API key and app group may stand in either.
  const auto debugMode = StartUpLists::integer(lists.information("KA_DEBUG_MODE")).value_or(0);
  const auto buildType = StartUpLists::integer(lists.configuration("KA_BUILD_TYPE")).value_or(1);
  auto& files = KAFileManager::sharedInstance();
  files.setDebugMode(debugMode);
  // Without a key the engine is still started, with an empty token.
  const auto apiKey = StartUpLists::text(lists.informationElseConfiguration("KA_API_KEY")).value_or("");
  // A missing or empty group leaves the file manager's group as it is.
  if (const auto group = StartUpLists::text(lists.informationElseConfiguration("KA_APP_GROUP_IDENTIFIER"));
      group && !group->empty()) {
    files.setExtensionAppGroup(*group);
  }
  // Without this key no URL is set, and the PII manager keeps the one it has.
  if (const auto server = StartUpLists::text(lists.configuration("KA_SERVER_URL"))) {
    KAPIIManager::getInstance().setServerURL(*server);
  }
  // A configured value beats the argument; `verbose` only fills in for a missing key. With
  // KA_SHOULD_LOG set to 0 and verbose true, logging is off. Both switches are set before the
  // engine starts, so they already hold during its start.
  setShouldLog(StartUpLists::flag(lists.configuration("KA_SHOULD_LOG")).value_or(verbose));
  setshouldDetailLog(StartUpLists::flag(lists.configuration("KA_SHOULD_DETAIL_LOG")).value_or(verbose));
  KAEngine::getInstance().initializeWithApiToken(apiKey, buildType, debugMode);
  // From here on the features are set on an engine that has been initialised. A missing switch is
  // passed on as false, not skipped, so a value the app set before this call is overwritten; the
  // app's own choices belong after it.
  setAutomaticEventTracking(
      StartUpLists::flag(lists.configuration("KA_ENABLE_AUTOMATIC_TRACKING")).value_or(false));
  // Set only when the key gives a number; otherwise the interval stays what it was, where the
  // switches around it fall back to false.
  if (const auto interval = StartUpLists::integer(lists.configuration("KA_FLUSH_INTERVAL")))
    setFlushInterval(*interval);
  startMonitoringWithShake(StartUpLists::flag(lists.configuration("KA_ENABLE_SHAKE_TO_FEEDBACK")).value_or(false),
                           StartUpLists::flag(lists.configuration("KA_DETECT_SCREEN_SHOT")).value_or(false),
                           StartUpLists::integer(lists.configuration("KA_MAX_TOLERANCE_LIMIT")).value_or(1));
  enableRateUsAndReview(StartUpLists::flag(lists.configuration("KA_ENABLE_RATEUS_REVIEW")).value_or(false));
  enableRemoteConfig(StartUpLists::flag(lists.configuration("KA_ENABLE_REMOTE_CONFIG")).value_or(false));
}

// Starts without the two lists: build type 1, the same value initializeWithVerbose falls back to,
// and no change to logging, server or the optional features. The file manager learns the debug
// mode before the engine starts, as it does there.
void KAnalytics::initializeWithApiToken(const std::string& apiToken, std::int64_t andDebugMode) {
  KAFileManager::sharedInstance().setDebugMode(andDebugMode);
  KAEngine::getInstance().initializeWithApiToken(apiToken, 1, andDebugMode);
}

// The group is set first because the call below already starts the engine. An empty group is
// passed on as it is, where initializeWithVerbose skips it.
void KAnalytics::initializeWithApiToken(const std::string& apiToken, const std::string& appGroup,
                                        std::int64_t andDebugMode) {
  KAFileManager::sharedInstance().setExtensionAppGroup(appGroup);
  initializeWithApiToken(apiToken, andDebugMode);
}

std::string KAnalytics::getLocalizableStringForKey(const std::string& key) {
  return KAEngine::getInstance().getLocalizableStringForKey(key);
}

// The language is set on the bundle object directly, though getLocalizableStringForKey asks the
// engine for its texts.
void KAnalytics::setDefaultLanguage(const std::string& languageCode) { KABundle::getInstance().setLang(languageCode); }

// The shared group is set before the session starts, so the file manager already has it when the
// engine begins.
void KAnalytics::startExtensionSession(const std::string& appGroup) {
  KAFileManager::sharedInstance().setExtensionAppGroup(appGroup);
  KAEngine::getInstance().startAppexSession();
}

void KAnalytics::stopExtensionSession() { KAEngine::getInstance().stopAppexSession(); }

// The properties go to the engine untouched and may be any property value; the overloads that take
// Properties wrap a dictionary first.
void KAnalytics::trackEvent(const std::string& eventId,
                            const std::optional<platform::PropertyValue>& andProperties, bool isTimed) {
  KAEngine::getInstance().trackEvent(eventId, andProperties, isTimed);
}

void KAnalytics::trackEvent(const std::string& name) { KAEngine::getInstance().trackEvent(name); }

// Sends an empty dictionary, so the engine sees properties that are present but empty. The grouped
// startTimedEvent without properties sends none instead.
void KAnalytics::trackEvent(const std::string& name, const std::string& withGroupName) {
  trackEvent(name, withGroupName, platform::PropertyValue::Dictionary{});
}

namespace {

// Keeps "no properties" apart from "an empty dictionary": the first stays none, the second becomes
// a property value holding an empty dictionary.
std::optional<platform::PropertyValue> engineProperties(const KAnalytics::Properties& properties) {
  if (!properties) return std::nullopt;
  return platform::PropertyValue(*properties);
}

}  // namespace

// The none stands for the missing group and the false marks the event as not timed; timed events
// go through startTimedEvent and endTimedEvent.
void KAnalytics::trackEvent(const std::string& name, const Properties& withProperties) {
  KAEngine::getInstance().trackEvent(name, std::nullopt, engineProperties(withProperties), false);
}

void KAnalytics::trackEvent(const std::string& name, const std::string& andGroupName,
                            const Properties& withProperties) {
  KAEngine::getInstance().trackEvent(name, andGroupName, engineProperties(withProperties), false);
}

// The three overloads end in the same engine call; whatever the caller leaves out is passed as
// none, not as an empty text or dictionary.
void KAnalytics::startTimedEvent(const std::string& name) {
  KAEngine::getInstance().startTimedEvent(name, std::nullopt, std::nullopt);
}

void KAnalytics::startTimedEvent(const std::string& name, const std::string& group) {
  KAEngine::getInstance().startTimedEvent(name, group, std::nullopt);
}

void KAnalytics::startTimedEvent(const std::string& name, const std::string& group, const Properties& andProperties) {
  KAEngine::getInstance().startTimedEvent(name, group, engineProperties(andProperties));
}

// Ends the event without naming a group; an event started with one has its own overload below,
// which passes the group on.
void KAnalytics::endTimedEvent(const std::string& name) { KAEngine::getInstance().endTimedEvent(name, std::nullopt); }

void KAnalytics::endTimedEvent(const std::string& name, const std::string& withGroup) {
  KAEngine::getInstance().endTimedEvent(name, withGroup);
}

void KAnalytics::flushEvents() { KAEngine::getInstance().flushEvents(); }

void KAnalytics::setUserAgent(const std::string& agent) { KAEngine::getInstance().setUserAgent(agent); }

void KAnalytics::reset() { KAEngine::getInstance().reset(); }

void KAnalytics::trackError(const platform::Error& error) { KAEngine::getInstance().trackError(error); }

void KAnalytics::trackException(const KANonFatalErrorObject::Exception& exception) {
  KAEngine::getInstance().trackException(exception);
}

namespace {

// The range error leaves a function that promised not to throw, so nothing can catch it.
[[noreturn]] void raiseUnhandledRangeError() noexcept {
  const std::vector<int> nothing;
  // The vector is empty, so at(0) always throws std::out_of_range. As the function is noexcept,
  // the exception ends in std::terminate, even if a caller has a matching catch. The abort after
  // it is not reached; it keeps the promise of [[noreturn]] visible to the compiler.
  static_cast<void>(nothing.at(nothing.size()));
  std::abort();
}

}  // namespace

// Ends the process on purpose and does not return, so nothing after a call to it runs.
void KAnalytics::crash() { raiseUnhandledRangeError(); }

namespace {

// Sets the user's base domain on the engine and returns that same engine, so that the sign-up,
// log-in and current-user calls run with the domain already in place. Without a domain from the
// caller, the engine's getDCLBD() supplies it: trackLogIn("u1", none) first calls
// setBaseDomain(getDCLBD(), "u1") and then trackLogIn("u1"). A new call that names a user and
// needs the domain set first should come through here too.
KAEngine& engineForUser(const std::string& user, const std::optional<std::string>& baseDomain) {
  auto& engine = KAEngine::getInstance();
  engine.setBaseDomain(baseDomain.value_or(engine.getDCLBD()), user);
  return engine;
}

}  // namespace

void KAnalytics::trackSignUp(const std::string& user, const std::optional<std::string>& baseDomain) {
  engineForUser(user, baseDomain).trackSignUp(user);
}

// The option is passed on as a bare number with no range check here; the same holds for the log-in
// and current-user overloads.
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

// Does not go through engineForUser: the domain is not set first, and a missing one reaches the
// engine as none.
void KAnalytics::trackLogOut(const std::string& user, const std::optional<std::string>& baseDomain) {
  KAEngine::getInstance().trackLogOut(user, baseDomain);
}

// The engine's own answer: YES while a user is signed in.
bool KAnalytics::isUserLoggedIn() { return KAEngine::getInstance().isUserLoggedIn(); }

void KAnalytics::trackWithPII(bool enabled) { KAEngine::getInstance().trackWithPII(enabled); }

// Reports whether personalised data may be sent, as the engine sees it now, not the last value
// given to trackWithPII.
bool KAnalytics::pIITrackingStatus() { return KAEngine::getInstance().shouldSendPersonalizedData(); }

void KAnalytics::setCrashReportStatus(bool enabled) { KAEngine::getInstance().setCrashReportStatus(enabled); }

bool KAnalytics::crashReportStatus() { return KAEngine::getInstance().crashReportStatus(); }

std::int64_t KAnalytics::getPrivacyStatusOfUser(const std::string& user,
                                                const std::optional<std::string>& baseDomain) {
  return KAEngine::getInstance().getPrivacyStatusForUser(user, baseDomain);
}

// Another name for getPrivacyStatusOfUser; the two must keep giving the same answer.
std::int64_t KAnalytics::getPIIStatusForEmail(const std::string& user, const std::optional<std::string>& baseDomain) {
  return getPrivacyStatusOfUser(user, baseDomain);
}

void KAnalytics::requestForPIIAuthorization() { KAEngine::getInstance().requestForPIIAuthorization(); }

// The block is moved into the engine. The dismiss handlers below work the same way but receive an
// integer.
void KAnalytics::setUserConsentPresentCompletionHandler(KAEngine::ConsentPresentBlock block) {
  KAEngine::getInstance().setUserConsentPresentCompletionBlock(std::move(block));
}

void KAnalytics::setUserConsentDismissCompletionHandler(std::function<void(std::int32_t)> block) {
  KAEngine::getInstance().setUserConsentDismissCompletionBlock(std::move(block));
}

void KAnalytics::setCrashConsentDismissCompletionHandler(std::function<void(std::int32_t)> block) {
  KAEngine::getInstance().setCrashConsentDismissCompletionBlock(std::move(block));
}

void KAnalytics::setCrashCustomProperty(const std::optional<platform::PropertyValue>& properties) {
  KAEngine::getInstance().setCrashCustomProperty(properties);
}

void KAnalytics::enableTracking(bool enabled) { KAEngine::getInstance().enableTracking(enabled); }

// Answers from the engine's shouldCollectData, so it reflects the engine's decision and not simply
// the last enableTracking argument.
bool KAnalytics::trackingStatus() { return KAEngine::getInstance().shouldCollectData(); }

// Uses the engine's flushAllImmediately, a different path from flushEvents above; the two are not
// interchangeable.
void KAnalytics::flush() { KAEngine::getInstance().flushAllImmediately(); }

void KAnalytics::setFlushInterval(std::int64_t seconds) {
  KAEngine::getInstance().setFlushInterval(seconds);
}

void KAnalytics::setAutomaticEventTracking(bool enabled) {
  KAEngine::getInstance().setEnableAutomaticEventTracking(enabled);
}

// Themes are handed to the theme manager and not to the engine. Ownership is shared, so the app
// may keep its own pointer to the theme.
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

// Kept by the file manager, so the engine is not told about the change from here.
void KAnalytics::setPrivacyConsentType(std::int64_t type) {
  KAFileManager::sharedInstance().setPrivacyConsentType(type);
}

void KAnalytics::takeToAppStoreReviewScreen() { KAEngine::getInstance().takeToAppStoreReviewScreen(); }

void KAnalytics::takeToFeedbackScreen() { KAEngine::getInstance().takeToFeedbackScreen(); }
// The block takes an optional, so it has to cope with getting no update information.
void KAnalytics::checkForAppUpdate(std::function<void(const std::optional<nlohmann::json>&)> block) {
  KAEngine::getInstance().checkForAppUpdate(std::move(block));
}

// The action is forwarded as a bare number without a check, together with the update information
// it belongs to.
void KAnalytics::setAppUpdateAction(std::uint64_t action, const nlohmann::json& updateInfo) {
  KAEngine::getInstance().setAppUpdateAction(action, updateInfo);
}

// None is a permitted argument and is passed on for the engine to interpret.
void KAnalytics::setTimeZone(const std::optional<std::string>& name) {
  KAEngine::getInstance().setTimeZone(name);
}

bool KAnalytics::crashReportPermissionStatus() {
  return KAEngine::getInstance().crashReportPermissionStatus();
}

void KAnalytics::updateAlwaysSendReportStatusToMobile(bool status, std::int64_t type) {
  KAEngine::getInstance().updateAlwaysSendReportStatusToMobile(status, type);
}

std::shared_ptr<platform::ui::ViewController> KAnalytics::getAnalyticSettingsController() {
  return KAEngine::getInstance().getAnalyticSettingsController();
}

// The navigation controller may be null, since the overload without arguments comes through here
// with nullptr; code behind this call has to keep accepting that.
void KAnalytics::openAnalyticSettingsControllerWithNavigationController(
    const std::shared_ptr<platform::ui::NavigationController>& navigation) {
  KAEngine::getInstance().openPIIManagerControllerWithNavigationController(navigation);
}

void KAnalytics::openAnalyticSettingsController() { openAnalyticSettingsControllerWithNavigationController(nullptr); }

void KAnalytics::setCurrentLocation(const std::string& location) { KABundle::getInstance().setLocation(location); }

// The folder and the other log settings below go straight to the logger. Clearing the console log
// is the exception and goes through the engine.
void KAnalytics::setCustomLogsDirPath(const std::filesystem::path& folder) {
  KALog::getInstance().setDirLogsPath(folder);
}

void KAnalytics::setCustomLogEncoding(std::uint64_t encoding) { KALog::getInstance().setLogEncoding(encoding); }

void KAnalytics::clearConsoleLog() { KAEngine::getInstance().clearConsoleLogs(); }

// initializeWithVerbose sets this switch and the detail switch as well, so a value set before it
// is lost; set them afterwards to override the configuration.
void KAnalytics::setShouldLog(bool enabled) { KALog::getInstance().setShouldLog(enabled); }

void KAnalytics::setshouldDetailLog(bool enabled) { KALog::getInstance().setShouldDetailLog(enabled); }

void KAnalytics::setLogLevel(std::uint64_t level) { KALog::getInstance().setLogLevel(level); }

void KAnalytics::setMaximumFileSize(std::uint64_t bytes) { KALog::getInstance().setMaximumFileSize(bytes); }

void KAnalytics::setMaximumNumberOfLogFiles(std::uint64_t count) {
  KALog::getInstance().setMaximumNumberOfLogFiles(count);
}

// Also called at start-up, with false when the configuration has no key for it, so an app that
// turns this on in code must do so after initializeWithVerbose.
void KAnalytics::enableRateUsAndReview(bool enabled) {
  KAEngine::getInstance().enableRateUsAndReview(enabled);
}

void KAnalytics::storeReviewMasterReset() { KAEngine::getInstance().storeReviewMasterReset(); }

void KAnalytics::disableAutoPromptOnFulfillingCriteria(bool disabled) {
  KAEngine::getInstance().disableAutoPromptOnFulfillingCriteria(disabled);
}

void KAnalytics::showPromptOnFulfillingCriteria() {
  KAEngine::getInstance().showPromptOnFulfillingCriteria();
}

void KAnalytics::showCustomReviewPrompt() { KAEngine::getInstance().showCustomReviewPrompt(); }

void KAnalytics::staticStoreReviewPrompt() { KAEngine::getInstance().staticStoreReviewPrompt(); }

// Same prompt as staticStoreReviewPrompt, reached through it so that the two cannot drift apart.
void KAnalytics::ka_rateUsOnStore() { staticStoreReviewPrompt(); }

void KAnalytics::updateAppRatingShownForCurrentVersion() { KAEngine::getInstance().setAppRatingShown(); }

void KAnalytics::updateActionForAppStoreReview() {
  KAEngine::getInstance().updateActionForAppStoreReview();
}

void KAnalytics::updateActionForFeedback() { KAEngine::getInstance().updateActionForFeedback(); }

void KAnalytics::showFeedback() { KAEngine::getInstance().showFeedback(); }

void KAnalytics::showHelpMe() { KAEngine::getInstance().showHelpMe(); }

// The form without pictures: it passes an empty image list to the full overload, so both kinds of
// report take one path into the engine.
void KAnalytics::sendReportWithTrace(const std::string& trace, bool includeScreenName, bool includeLog,
                                     bool includeDignoInfo, const std::optional<std::string>& tag) {
  sendReportWithTrace(trace, {}, includeScreenName, includeLog, includeDignoInfo, tag);
}

void KAnalytics::sendReportWithTrace(const std::string& trace,
                                     const std::vector<std::shared_ptr<const platform::ui::Image>>& andImages,
                                     bool includeScreenName, bool includeLog, bool includeDignoInfo,
                                     const std::optional<std::string>& tag) {
  KAEngine::getInstance().sendReportWithTrace(trace, andImages, includeScreenName, includeLog, includeDignoInfo, tag);
}

// Sets shake and screenshot monitoring together with one tolerance limit. Start-up calls it with
// both off and a limit of 1 unless the configuration says otherwise, so an earlier call is
// overridden by initializeWithVerbose.
void KAnalytics::startMonitoringWithShake(bool shake, bool detectSystemScreenshot, std::int64_t maxToleranceLimit) {
  KAEngine::getInstance().startMonitoringWithShake(shake, detectSystemScreenshot, maxToleranceLimit);
}

void KAnalytics::startMonitoring() { KAEngine::getInstance().startMonitoring(); }

void KAnalytics::startMonitoringShake() { KAEngine::getInstance().startMonitoringShake(); }

void KAnalytics::startMonitoringScreenShot() { KAEngine::getInstance().startMonitoringScreenShot(); }

void KAnalytics::stopMonitoring() { KAEngine::getInstance().stopMonitoring(); }

void KAnalytics::stopMonitoringShake() { KAEngine::getInstance().stopMonitoringShake(); }

void KAnalytics::stopMonitoringScreenShots() { KAEngine::getInstance().stopMonitoringScreenShots(); }

void KAnalytics::enableMonitoringShake(bool enabled) { KAEngine::getInstance().enableMonitoringShake(enabled); }

void KAnalytics::enableMonitoringScreenShot(bool enabled) {
  KAEngine::getInstance().enableMonitoringScreenShot(enabled);
}

bool KAnalytics::monitoringStatusOfShake() { return KAEngine::getInstance().monitoringStatusOfShake(); }

bool KAnalytics::monitoringStatusOfScreenShots() { return KAEngine::getInstance().monitoringStatusOfScreenShots(); }

// None and an empty array are passed on as they are, so the engine can tell them apart.
void KAnalytics::setDiagnosticInfo(const std::optional<platform::PropertyValue::Array>& info) {
  KAEngine::getInstance().setDiagnosticInfo(info);
}

void KAnalytics::setSupportEmailAddress(const std::string& address) {
  KAEngine::getInstance().setSupportEmailAddress(address);
}

// Start-up makes this call last, with false when the key is missing; enabling it in code has to
// follow initializeWithVerbose to last.
void KAnalytics::enableRemoteConfig(bool enabled) { KAEngine::getInstance().enableRemoteConfig(enabled); }

}  // namespace kanalytics
