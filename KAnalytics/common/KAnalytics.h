#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "KAnalytics/common/KAEngine.h"
#include "KAnalytics/common/KACustomHandler.h"
#include "platform/foundation/PropertyValue.h"

namespace platform::ui {
class NavigationController;
class ViewController;
}  // namespace platform::ui

namespace kanalytics {

class KAAppUpdateConsentTheme;
class KAFeedbackTheme;
class KASettingsTheme;
class KATheme;
class KAUserConsentTheme;

// The SDK's one class for the host app: start-up from the configuration and information lists,
// then forwards to the engine.
class KAnalytics {
 public:
  static constexpr const char* kConfigurationName = "KAnalytics-Config";

  // The host's registration of its translation class, run first at start-up when installed.
  static void setCustomEventsProtocolHook(std::function<void()> hook);

  // Reads "KAnalytics-Config.plist" and the information list of the main bundle and starts the SDK.
  static void initializeWithVerbose(bool verbose);
  // Starts the engine with the key, build type 1 and the debug mode, without reading the lists; the
  // second first keeps its app group, even an empty one.
  static void initializeWithApiToken(const std::string& apiToken, std::int64_t andDebugMode);
  static void initializeWithApiToken(const std::string& apiToken, const std::string& appGroup,
                                     std::int64_t andDebugMode);

  // A text of the SDK's own string table, in the language set by setDefaultLanguage when it has one.
  static std::string getLocalizableStringForKey(const std::string& key);
  static void setDefaultLanguage(const std::string& languageCode);

  // The SDK inside an app extension sharing the app group's storage with the app.
  static void startExtensionSession(const std::string& appGroup);
  static void stopExtensionSession();

  static void trackEvent(const std::string& eventId,
                         const std::optional<platform::PropertyValue>& andProperties, bool isTimed);
  // Events by name, recorded with the id the host's translation class gives them; no group is
  // "j_default". A group given without properties sends an empty dictionary.
  using Properties = std::optional<platform::PropertyValue::Dictionary>;
  static void trackEvent(const std::string& name);
  static void trackEvent(const std::string& name, const std::string& withGroupName);
  static void trackEvent(const std::string& name, const Properties& withProperties);
  static void trackEvent(const std::string& name, const std::string& andGroupName, const Properties& withProperties);
  static void startTimedEvent(const std::string& name);
  static void startTimedEvent(const std::string& name, const std::string& group);
  static void startTimedEvent(const std::string& name, const std::string& group, const Properties& andProperties);
  static void endTimedEvent(const std::string& name);
  static void endTimedEvent(const std::string& name, const std::string& withGroup);
  // The events waiting, sent when more than five do.
  static void flushEvents();
  static void setUserAgent(const std::string& agent);
  // Does nothing.
  static void reset();
  // Handled errors, each a non-fatal error record.
  static void trackError(const platform::Error& error);
  static void trackException(const KANonFatalErrorObject::Exception& exception);
  // Ends the process with an unhandled range error, for the host to see crash capture at work.
  [[noreturn]] static void crash();
  // The user life cycle; the user's base domain (else the build's default) is recorded first. An
  // option is the consent the host already has (0 with identity, 1 anonymous, else do not track).
  static void trackSignUp(const std::string& user, const std::optional<std::string>& baseDomain = std::nullopt);
  static void trackSignUp(const std::string& user, std::int64_t withOption,
                          const std::optional<std::string>& baseDomain = std::nullopt);
  static void trackLogIn(const std::string& user, const std::optional<std::string>& baseDomain = std::nullopt);
  static void trackLogIn(const std::string& user, std::int64_t withOption,
                         const std::optional<std::string>& baseDomain = std::nullopt);
  // An empty user signs the current one out.
  static void setCurrentUser(const std::string& user, const std::optional<std::string>& baseDomain = std::nullopt);
  static void setCurrentUser(const std::string& user, std::int64_t withOption,
                             const std::optional<std::string>& baseDomain = std::nullopt);
  static void trackLogOut(const std::string& user, const std::optional<std::string>& baseDomain = std::nullopt);
  static bool isUserLoggedIn();

  static void enableTracking(bool enabled);
  static bool trackingStatus();
  static void trackWithPII(bool enabled);
  static bool pIITrackingStatus();
  static void setCrashReportStatus(bool enabled);
  static bool crashReportStatus();
  // -1 never answered, 0 anonymous, 1 with identity.
  static std::int64_t getPrivacyStatusOfUser(const std::string& user,
                                             const std::optional<std::string>& baseDomain = std::nullopt);
  static std::int64_t getPIIStatusForEmail(const std::string& user,
                                           const std::optional<std::string>& baseDomain = std::nullopt);
  static void requestForPIIAuthorization();
  // Called when the consent dialog is shown, or with why it could not be.
  static void setUserConsentPresentCompletionHandler(KAEngine::ConsentPresentBlock block);
  // Called with the consent dialog's result: 1 with identity, 0 anonymous, -2 do not track.
  static void setUserConsentDismissCompletionHandler(std::function<void(std::int32_t result)> block);
  // The answer to the crash-report question: 0 always send, 1 send, 2 not now, 3 never ask.
  static void setCrashConsentDismissCompletionHandler(std::function<void(std::int32_t result)> block);
  // Properties every later crash record carries.
  static void setCrashCustomProperty(const std::optional<platform::PropertyValue>& properties);
  static void flush();
  static void setFlushInterval(std::int64_t seconds);
  static void setAutomaticEventTracking(bool enabled);

  // The host's look for the SDK's screens, kept for the process; none brings back nothing, not
  // the default.
  static void setTheme(std::shared_ptr<KATheme> theme);
  static void setSettingsTheme(std::shared_ptr<KASettingsTheme> theme);
  static void setFeedbackTheme(std::shared_ptr<KAFeedbackTheme> theme);
  static void setUserConsentTheme(std::shared_ptr<KAUserConsentTheme> theme);
  static void setAppUpdateConsentTheme(std::shared_ptr<KAAppUpdateConsentTheme> theme);
  static void setCustomHandler(std::shared_ptr<KACustomHandler> handler);
  // 0 the consent dialog with three choices, 1 the notice that leads to the privacy settings.
  static void setPrivacyConsentType(std::int64_t type);
  // The store's review page, or the feedback form.
  static void takeToAppStoreReviewScreen();
  static void takeToFeedbackScreen();
  // Asks the analytics server for an update of the app and prompts as it says; the block gets the
  // update information, or none when there is none to be had; it is not called for a version the
  // server no longer supports, nor for an offer the user put off or skipped.
  static void checkForAppUpdate(std::function<void(const std::optional<nlohmann::json>& information)> block);
  // The action on the host's own update screen (1 impression, 2 download, 3 later, 4 ignore) for
  // the update information it showed; reported only for a forced update the user chose to install.
  static void setAppUpdateAction(std::uint64_t action, const nlohmann::json& updateInfo);
  // The host's time zone, kept by the server client ("PDT" for none).
  static void setTimeZone(const std::optional<std::string>& name);
  // Whether the user is still asked before stored crash reports are sent.
  static bool crashReportPermissionStatus();
  // The paired watch's always-send switch; nothing here acts on it.
  static void updateAlwaysSendReportStatusToMobile(bool status, std::int64_t type);

  // The privacy settings screen, for the host to push on its navigation; or pushed by the SDK, on
  // the given navigation, else on the app's own (nothing without one).
  static std::shared_ptr<platform::ui::ViewController> getAnalyticSettingsController();
  static void openAnalyticSettingsControllerWithNavigationController(
      const std::shared_ptr<platform::ui::NavigationController>& navigation);
  static void openAnalyticSettingsController();
  // The host's region, kept with the SDK's language.
  static void setCurrentLocation(const std::string& location);

  // The file log: the host's own log folder and its files' encoding, the switches, the level and
  // the limits of the SDK's files.
  static void setCustomLogsDirPath(const std::filesystem::path& folder);
  static void setCustomLogEncoding(std::uint64_t encoding);
  static void clearConsoleLog();
  static void setShouldLog(bool enabled);
  static void setshouldDetailLog(bool enabled);
  static void setLogLevel(std::uint64_t level);
  static void setMaximumFileSize(std::uint64_t bytes);
  static void setMaximumNumberOfLogFiles(std::uint64_t count);

  // Store review: the rule-book prompts and the rate-us alert the host opens itself.
  static void enableRateUsAndReview(bool enabled);
  static void storeReviewMasterReset();
  static void disableAutoPromptOnFulfillingCriteria(bool disabled);
  static void showPromptOnFulfillingCriteria();
  static void showCustomReviewPrompt();
  static void staticStoreReviewPrompt();
  static void ka_rateUsOnStore();
  static void updateAppRatingShownForCurrentVersion();
  static void updateActionForAppStoreReview();
  static void updateActionForFeedback();
  // The bug-report kit, through the engine.
  static void showFeedback();
  static void showHelpMe();
  static void sendReportWithTrace(const std::string& trace, bool includeScreenName, bool includeLog,
                                  bool includeDignoInfo, const std::optional<std::string>& tag);
  static void sendReportWithTrace(const std::string& trace,
                                  const std::vector<std::shared_ptr<const platform::ui::Image>>& andImages,
                                  bool includeScreenName, bool includeLog, bool includeDignoInfo,
                                  const std::optional<std::string>& tag);
  static void startMonitoringWithShake(bool shake, bool detectSystemScreenshot, std::int64_t maxToleranceLimit);
  static void startMonitoring();
  static void startMonitoringShake();
  static void startMonitoringScreenShot();
  static void stopMonitoring();
  static void stopMonitoringShake();
  static void stopMonitoringScreenShots();
  // The user's switches of the two triggers.
  static void enableMonitoringShake(bool enabled);
  static void enableMonitoringScreenShot(bool enabled);
  static bool monitoringStatusOfShake();
  static bool monitoringStatusOfScreenShots();
  static void setDiagnosticInfo(const std::optional<platform::PropertyValue::Array>& info);
  static void setSupportEmailAddress(const std::string& address);
  // Has no effect.
  static void enableRemoteConfig(bool enabled);
};

}  // namespace kanalytics
