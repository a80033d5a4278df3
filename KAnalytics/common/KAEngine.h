#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "KAnalytics/common/KANonFatalErrorObject.h"
#include "KAnalytics/common/KAPIIManager.h"
#include "platform/foundation/Guarded.h"
#include "platform/foundation/NotificationToken.h"
#include "platform/foundation/PropertyValue.h"

namespace platform {
struct Notification;
class Timer;
}
namespace platform::net {
class Reachability;
}
namespace platform::ui {
class Image;
class NavigationController;
class ViewController;
}

namespace kanalytics {

struct KAAlertStyle;

// The SDK's engine: the flush interval and its timer on the main run loop, and the entry points
// that record events, errors and the user's consent. Every entry point asks at the moment it runs
// whether the current user lets the SDK collect.
class KAEngine {
 public:
  static constexpr std::int64_t kDefaultFlushInterval = 60;
  static constexpr const char* kDefaultGroup = "j_default";

  static KAEngine& getInstance();

  std::int64_t kuid() const { return kuid_; }
  void setKuid(std::int64_t value) { kuid_ = value; }
  // The build mode every request carries: 0 development, 1 production, 2 testing.
  std::int64_t debugMode() const { return debugMode_; }
  void setDebugMode(std::int64_t value) { debugMode_ = value; }
  // Takes 0, 1 or 2, with the development or testing banner for 0 and 2; any other mode is ignored.
  void j_setDebugMode(std::int64_t mode);

  // 0 local build, anything else production; it chooses the default base domain.
  std::int64_t buildType() const { return buildType_; }
  void setBuildType(std::int64_t value) { buildType_ = value; }

  // 60 to 300 seconds are kept, anything else gives 60; the timer restarts either way.
  void setFlushInterval(std::int64_t seconds);
  std::int64_t flushInterval() const { return flushInterval_; }
  // Both hop to the main queue, the stop first, so the old timer is gone before a new one starts.
  void startFlushTimer();
  void stopFlushTimer();
  // Whether a flush timer is scheduled; main queue only.
  bool hasFlushTimer() const { return timer_ != nullptr; }
  // The repeating flush timer; main queue only.
  const std::shared_ptr<platform::Timer>& timer() const { return timer_; }
  void setTimer(std::shared_ptr<platform::Timer> timer) { timer_ = std::move(timer); }
  // A timer tick: sends the types holding more than five records.
  void flush();
  void flushAllImmediately();
  void flushAllDataWithLimit(bool withLimit);
  // The events alone, when more than five wait.
  void flushEvents();

  // Named events: blanks become "_", other characters outside [0-9A-Za-z_] go; no group is
  // "j_default".
  void trackEvent(const std::string& name);
  void trackEvent(const std::string& name, const std::string& group);
  void trackEvent(const std::string& name, const std::optional<std::string>& group,
                  const std::optional<platform::PropertyValue>& andProperties, bool isTimed);
  void startTimedEvent(const std::string& name, const std::optional<std::string>& group,
                       const std::optional<platform::PropertyValue>& andProperties);
  void endTimedEvent(const std::string& name, const std::optional<std::string>& withGroup);
  // Events by the host catalogue's id.
  void trackEvent(const std::string& eventId, const std::optional<platform::PropertyValue>& andProperties,
                  bool isTimed);
  void startTimedEvent(const std::string& eventId,
                       const std::optional<platform::PropertyValue>& andProperties);
  void endTimedEvent(const std::string& eventId);

  void trackException(const KANonFatalErrorObject::Exception& exception);
  void trackError(const platform::Error& error);

  // The current user's tracking switch: NO stops the flush timer, YES starts it again.
  void enableTracking(bool enabled);
  bool shouldCollectData() const;

  // The user life cycle; an option is the consent the host already has (0 with identity, 1
  // anonymous, anything else do not track) and asks nothing.
  void trackLogIn(const std::string& user, std::optional<std::int64_t> option = std::nullopt);
  void trackSignUp(const std::string& user, std::optional<std::int64_t> option = std::nullopt);
  // The user's data centre is that of the given base domain, else of the build's default one.
  void trackLogOut(const std::string& user, const std::optional<std::string>& baseDomain = std::nullopt);
  void setCurrentUser(const std::string& user, std::optional<std::int64_t> option = std::nullopt);
  // Records the user's data centre and directory before a log-in, sign-up or current-user call.
  void setBaseDomain(const std::string& baseDomain, const std::string& user);
  // The build's default base domain: the local one for build type 0, else production's.
  std::string getDCLBD() const;
  // Keeps the build type, then answers its default base domain.
  std::string getDCLBD(std::int64_t buildType);
  static std::string analyticsHostOf(const std::string& baseDomain);
  bool isUserLoggedIn() const;
  bool shouldSendPersonalizedData() const;
  bool crashReportStatus() const;
  void trackWithPII(bool enabled);
  void setCrashReportStatus(bool enabled);
  std::int64_t getPrivacyStatusForUser(const std::string& user,
                                       const std::optional<std::string>& baseDomain = std::nullopt) const;
  void requestForPIIAuthorization();
  // A chance to put the questions asked but not answered (consent, a crash report, an update
  // offer) that are not on screen: a screen appeared or the app became active. They go over the
  // app once the screens in hand have settled.
  void askOpenQuestionsAgain();
  void setCrashReportPermissionStatus(bool status);
  // The identity store's current directory id and the user value requests carry.
  std::int64_t getCurrentMamId() const;
  std::string getMamForRequest() const;
  // Only while collection is allowed; otherwise the completion is not called.
  void registerDevice(KAPIIManager::DeviceCompletion completion);
  // The paired watch keeps the same switches and current user: each change goes to it, replacing
  // an identical message still on its way; nothing goes while the session is not active.
  static void updateUserPreferenceWithWatch(const std::string& key, bool status);
  static void updateCurrentUserWithWatch(const std::string& userID);

  // The host's blocks for the consent dialog: shown or not (with why), and its result code.
  using ConsentPresentBlock = std::function<void(bool presented, const std::optional<platform::Error>& error)>;
  void setUserConsentPresentCompletionBlock(ConsentPresentBlock block);
  ConsentPresentBlock userConsentPresentCompletionBlock() const { return userConsentPresentCompletionBlock_.get(); }
  void userConsentPresented(bool presented, const std::optional<platform::Error>& error) const;
  void setUserConsentDismissCompletionBlock(std::function<void(std::int32_t result)> block);
  std::function<void(std::int32_t)> userConsentDismissCompletionBlock() const {
    return userConsentDismissCompletionBlock_.get();
  }
  void userConsentDismissed(std::int32_t result) const;
  // The host's block for the crash-report question: 0 always send, 1 send, 2 not now, 3 never ask.
  void setCrashConsentDismissCompletionBlock(std::function<void(std::int32_t result)> block);
  std::function<void(std::int32_t)> crashConsentDismissCompletionBlock() const {
    return crashConsentDismissCompletionBlock_.get();
  }
  void crashConsentDismissed(std::int32_t result) const;

  // Crash capture: the current user's upload address ("addnewioscrash" on its analytics host,
  // with the default query), and the install at start-up.
  std::string crashUrl() const;
  void startCrashListening();
  // Installs capture with the upload address, the key and the device's identifier.
  void crashHandler();
  // Properties every later crash record carries; invalid ones are ignored.
  void setCrashCustomProperty(const std::optional<platform::PropertyValue>& properties);

  // The host's style for the consent text; none by default.
  std::shared_ptr<KAAlertStyle> alertStyle() const { return alertStyle_.get(); }
  void setAlertStyle(std::shared_ptr<KAAlertStyle> style) { alertStyle_.set(std::move(style)); }

  // The review manager's operations, for the facade and the SDK's own records.
  void takeToAppStoreReviewScreen();
  void takeToFeedbackScreen();
  void enableRateUsAndReview(bool enabled);
  void staticStoreReviewPrompt();
  void showCustomReviewPrompt();
  void updateActionForFeedback();
  void updateActionForAppStoreReview();
  void showPromptOnFulfillingCriteria();
  void disableAutoPromptOnFulfillingCriteria(bool disabled);
  void setAppRatingShown();
  void loadRuleBook();
  void incrementSessionHitCount(std::int64_t seconds);
  void incrementScreenHitCount(const std::string& screenName);
  void storeReviewMasterReset();
  // The update manager's check, the block getting what it finds.
  void checkForAppUpdate(std::function<void(const std::optional<nlohmann::json>& information)> block);
  // A text of the SDK's own string table; empty when it has none.
  std::string getLocalizableStringForKey(const std::string& key) const;
  // Pushes the privacy settings screen on `navigation`, else on the app's own navigation when one
  // shows.
  void openPIIManagerControllerWithNavigationController(
      const std::shared_ptr<platform::ui::NavigationController>& navigation);
  std::shared_ptr<platform::ui::ViewController> getAnalyticSettingsController() const;
  // The server client's user agent.
  void setUserAgent(const std::string& agent);
  // The SDK's own log files go.
  void clearConsoleLogs();
  // Neither does anything.
  void reset() {}
  void enableRemoteConfig(bool /*enabled*/) {}

  // The bug-report kit: shake monitoring (a limit above 3 leaves the kit's own), the form through
  // the programming interface, reports sent by the host, and what the form and mail carry.
  void startMonitoringWithShake(bool shake, bool detectSystemScreenshot, std::int64_t maxToleranceLimit);
  void showFeedback();
  void showHelpMe();
  void sendReportWithTrace(const std::string& trace,
                           const std::vector<std::shared_ptr<const platform::ui::Image>>& andImages,
                           bool includeScreenName, bool includeLog, bool includeDignoInfo,
                           const std::optional<std::string>& tag);
  void startMonitoring();
  void stopMonitoring();
  void startMonitoringShake();
  void stopMonitoringShake();
  void startMonitoringScreenShot();
  void stopMonitoringScreenShots();
  void enableMonitoringShake(bool enabled);
  void enableMonitoringScreenShot(bool enabled);
  bool monitoringStatusOfShake() const;
  bool monitoringStatusOfScreenShots() const;
  // Kept only when its JSON fits 5000 characters.
  void setDiagnosticInfo(const std::optional<platform::PropertyValue::Array>& info);
  void setSupportEmailAddress(const std::string& address);
  // Whether uploads may go: the server client and the kit both hear it.
  static void setReachable(bool reachable);
  // A route that needs no connection set up first counts as reachable.
  static void updateInterfaceWithReachability(const platform::net::Reachability& reachability);
  static void kaReachabilityChanged(const platform::Notification& notification);
  // The internet route's monitor; main thread only.
  const std::shared_ptr<platform::net::Reachability>& reachability() const { return reachability_; }
  void setReachability(std::shared_ptr<platform::net::Reachability> monitor) { reachability_ = std::move(monitor); }

  // The host's own update screen reports its action (1 impression, 2 download, 3 later, 4 ignore)
  // for the update information it showed; only a forced offer ("option" 3) of an update the user
  // chose to install is reported.
  void setAppUpdateAction(std::uint64_t action, const nlohmann::json& updateInfo);
  // The server client's time-zone name.
  void setTimeZone(const std::optional<std::string>& name);
  // Whether the user is still asked before stored crash reports go.
  bool crashReportPermissionStatus() const;
  // The paired watch's switch to send reports always; nothing is done with it here.
  void updateAlwaysSendReportStatusToMobile(bool status, std::int64_t type);

  // Start-up with the configuration's key, build type and debug mode.
  void initializeWithApiToken(const std::string& apiToken, std::int64_t buildType, std::int64_t debugMode);
  std::string apiToken() const;
  void setApiToken(std::string token) { apiToken_.set(std::move(token)); }
  // With collection allowed the flush interval is 60 s; then the listeners start.
  void loadProperties();
  // The application's moments reach the engine, and the battery is monitored.
  void startListeners();
  // No moment reaches the engine but the end of launching.
  void stopListeners();
  bool isAppExtension() const;
  // The SDK resource bundle's short version.
  static std::optional<std::string> libraryVersion();
  // Whether the paired watch has the app, as the watch session last said on activating.
  bool isAppInstalledInWatch() const { return isAppInstalledInWatch_; }
  void setIsAppInstalledInWatch(bool value) { isAppInstalledInWatch_ = value; }
  bool enableAutomaticEventTracking() const { return enableAutomaticEventTracking_; }
  void setEnableAutomaticEventTracking(bool value) { enableAutomaticEventTracking_ = value; }

  // Inside an app extension, instead of the start-up: the user's records come back, and a session
  // runs until the stop archives them for the app.
  void startAppexSession();
  void stopAppexSession();

  // The application's life cycle, on the main thread.
  void applicationDidFinishLaunching();
  void applicationDidEnterBackground();
  void applicationWillEnterForeground();
  void applicationDidBecomeActive();
  void applicationWillResignActive();
  void appWillTerminate();
  // Archives what is queued and empties the queues, keeping the open session live; a failed
  // archive keeps the queues.
  void didRecieveMemoryWarning();
  // The window scene's moments, from system 13 on.
  void sceneWillEnterForeground();
  void sceneDidEnterBackground();

  // The SDK's own font, from its resource bundle; a font that does not register is left out.
  void loadFontFromResourceBundle();
  static void registerIconFontWithURL(const std::filesystem::path& fontFile);

  static std::string filterString(const std::string& text);
  // Back to a process that never started: no timer, no interval.
  void resetToFreshProcess();

 private:
  void trackLifeCycleEvent(const std::string& name);
  // A new app version since the previous process: the update statistic "updated", with the update
  // the user chose to install, if any.
  void reportAppVersionChange();
  // Once per process, inside its first activation.
  void firstActivation();
  // Moves the per-user folders of the earlier storage layout into the analytics folder.
  void migrateDataToNewDir();
  // What the previous processes' crashes left: sent, asked about or deleted as the user chose.
  void handleStoredCrashReports();
  // Marks the network reachable, then follows the internet route's monitor.
  void startWatchingReachability();

  std::atomic<std::int64_t> kuid_{0};
  std::atomic<std::int64_t> debugMode_{0};
  platform::Guarded<std::shared_ptr<KAAlertStyle>> alertStyle_;
  std::atomic<std::int64_t> buildType_{1};
  platform::Guarded<ConsentPresentBlock> userConsentPresentCompletionBlock_;
  platform::Guarded<std::function<void(std::int32_t)>> userConsentDismissCompletionBlock_;
  platform::Guarded<std::function<void(std::int32_t)>> crashConsentDismissCompletionBlock_;
  std::atomic<std::int64_t> flushInterval_{0};
  std::atomic<bool> enableAutomaticEventTracking_{false};
  std::atomic<bool> isAppInstalledInWatch_{false};
  std::atomic<bool> firstActivationDone_{false};
  platform::Guarded<std::string> apiToken_;
  // Made and dropped on the main thread with the start-up and the reset.
  std::shared_ptr<platform::net::Reachability> reachability_;
  platform::NotificationToken reachabilityObservation_;
  // Made, fired and invalidated on the main queue only.
  std::shared_ptr<platform::Timer> timer_;
};

}  // namespace kanalytics
