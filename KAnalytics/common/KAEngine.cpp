/*
 * Connects the host's calls and the application's life-cycle moments to the SDK's managers through
 * one process-wide engine. Setup stores the token and build type, then starts the listeners, crash
 * capture, device registration and network watching. Named events are cleaned, counted for the
 * review prompt whether or not collection is allowed, and recorded only while it is allowed. The
 * queued data goes out by a repeating timer, shortly after activation and on resigning active, and
 * is archived on termination and on a memory warning. Consent is asked for anew at each of these
 * flushes, so a change takes effect without a restart.
 */
#include "KAnalytics/common/KAEngine.h"

#include <nlohmann/json.hpp>

#include "KAnalytics/BugSquashKit/KBugSquashKit.h"
#include "KAnalytics/Crash/KACrash.h"
#include "KAnalytics/Logger/KALog.h"
#include "KAnalytics/common/KABundle.h"
#include "KAnalytics/common/KACustomHandlerManager.h"
#include "KAnalytics/common/KAEvent.h"
#include "KAnalytics/common/KAFileManager.h"
#include "KAnalytics/common/KAFilters.h"
#include "KAnalytics/common/KAGlobalQueue.h"
#include "KAnalytics/common/KAKeyChainWrapper.h"
#include "KAnalytics/common/KANetworking.h"
#include "KAnalytics/common/KAPIIManager.h"
#include "KAnalytics/common/SaveCustomObject.h"
#include "KAnalytics/common/KAWindowAlertView.h"
#include "KAnalytics/common/KASession.h"
#include "KAnalytics/common/KAStoreReviewManager.h"
#include "KAnalytics/common/KASystemInfo.h"
#include "KAnalytics/common/KASystemProperties.h"
#include "KAnalytics/common/KAUpdateInformation.h"
#include "KAnalytics/common/KAUpdateManager.h"
#include "KAnalytics/common/KAnalytics.h"
#include "KAnalytics/common/KAnalyticsUIApplication.h"
#include "platform/foundation/Bundle.h"
#include "KAnalytics/common/UIViewControllerTrackable.h"
#include "KAnalytics/common/WCSessionTrackable.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TextMatching.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/Reachability.h"
#include "platform/ui/FontManager.h"
#include "platform/ui/SystemVersion.h"
#include "platform/watch/WatchSession.h"

namespace kanalytics {
namespace {

constexpr const char* kPreviousAppVersionKey = "kJU_PreviousAppVersion";

// A switch of the SDK configuration list in the main bundle; off when absent.
bool configurationFlag(const char* key) {
  // The list is read from disk at every call, and an unreadable file or a value with no boolean
  // reading counts as off too.
  const auto path = platform::Bundle::main().pathForResource(KAnalytics::kConfigurationName, "plist");
  const auto configuration = path ? platform::PropertyList::readFile(*path) : std::nullopt;
  const auto* dictionary = configuration ? configuration->dictionaryValue() : nullptr;
  if (!dictionary) return false;
  const auto found = dictionary->find(key);
  return found != dictionary->end() && found->second.boolValue().value_or(false);
}

// The build modes: 0 development, 1 production, 2 testing.
constexpr std::int64_t kDevelopmentDebugMode = 0;
constexpr std::int64_t kTestingDebugMode = 2;
constexpr std::int64_t kMinFlushInterval = 60;
constexpr std::int64_t kMaxFlushInterval = 300;
// The one update offer the host's own update screen reports on.
constexpr std::int64_t kForcedUpdateOption = 3;
constexpr const char* kFirstTimeInstallationKey = "kKA_FirstTimeInstallation";
constexpr const char* kLifeCycleGroup = "j_applifecycle";
constexpr const char* kUserLifeCycleGroup = "j_userlifecycle";
// Only their last label, the data centre, matters; no request goes to either.
constexpr const char* kLocalBaseDomain = "local.kelo.example.com";
constexpr const char* kProductionBaseDomain = "kelo.example.com";
constexpr auto kFlushAfterActivation = std::chrono::seconds(2);
// flushAllDataWithLimit hands the types to the queue in this order, and a type left out here would
// not go out with the timer.
constexpr int kFlushOrder[] = {kKAScreens, kKASessions, kKAEvents, kKANonFatal, kKARequests};
constexpr std::int64_t kMinCrashSessionDuration = 20;

// The ranges are plain ASCII, so the result does not depend on the locale, and every byte of a
// multi-byte UTF-8 character is refused.
bool isEventNameCharacter(char character) {
  return (character >= '0' && character <= '9') || (character >= 'A' && character <= 'Z') ||
         (character >= 'a' && character <= 'z') || character == '_';
}

// A message is dropped, not kept for later, when the watch session is unsupported or not yet
// activated.
void sendToWatch(nlohmann::json message) {
  if (!platform::watch::WatchSession::isSupported()) return;
  auto& session = platform::watch::WatchSession::defaultSession();
  if (session.activationState() != platform::watch::ActivationState::activated) return;
  // The older copy is cancelled instead of the new one being skipped, so the last choice stays
  // last: true, false, true for one key leaves false, true in the queue. Messages that differ in
  // content do not replace each other.
  for (const auto& transfer : session.outstandingUserInfoTransfers()) {
    if (transfer->userInfo() == message) transfer->cancel();
  }
  session.transferUserInfo(std::move(message));
}

// Spaces are turned into underscores before the filter runs, because the filter would drop them
// and join the words: "Sign up!" becomes "Sign_up".
std::string normalisedEventText(std::string text) {
  for (auto& character : text) {
    if (character == ' ') character = '_';
  }
  return KAEngine::filterString(text);
}

}  // namespace

// Built on the first call and kept until the process exits, which is what lets the timer and the
// queued blocks hold a bare this.
KAEngine& KAEngine::getInstance() {
  static KAEngine engine;
  return engine;
}

// Resets the engine's own state and detaches its listeners. The flush timer goes a little later
// than the rest, when the main queue next runs, because stopFlushTimer only queues that work.
void KAEngine::resetToFreshProcess() {
  setKuid(0);
  setDebugMode(0);
  alertStyle_.set(nullptr);
  buildType_ = 1;
  userConsentPresentCompletionBlock_.set(nullptr);
  userConsentDismissCompletionBlock_.set(nullptr);
  crashConsentDismissCompletionBlock_.set(nullptr);
  flushInterval_ = 0;
  enableAutomaticEventTracking_ = false;
  isAppInstalledInWatch_ = false;
  firstActivationDone_ = false;
  apiToken_.set("");
  stopFlushTimer();
  KAnalyticsUIApplication::getInstance().stopListeners();
  // The observation ends before the notifier is stopped and released, so no change notice reaches
  // the engine during the teardown.
  reachabilityObservation_.invalidate();
  if (reachability_) reachability_->stopNotifier();
  reachability_.reset();
}

std::string KAEngine::apiToken() const { return apiToken_.get(); }

// Takes 0 to 2 only. Any other mode, such as 3, leaves the current one in place and shows no
// alert.
void KAEngine::j_setDebugMode(std::int64_t mode) {
  if (mode < kDevelopmentDebugMode || mode > kTestingDebugMode) return;
  setDebugMode(mode);
  KAWindowAlertView::showAlert(mode);
}

// The order matters: the token has to be stored before startCrashListening, which passes
// apiToken() to the crash service, and the listeners start only after the build type and the
// identity manager have been set up.
void KAEngine::initializeWithApiToken(const std::string& apiToken, std::int64_t buildType,
                                      std::int64_t debugMode) {
  // What the platform loads with the SDK's code: from now on, for the process.
  UIViewControllerTrackable::load();
  WCSessionTrackable::load();
  auto& files = KAFileManager::sharedInstance();
  files.setIsAppExtension(false);
  files.setPrivacyConsentType(0);
  // A new installation starts with an empty store, whatever an earlier one left in the keychain.
  auto& defaults = SaveCustomObject::kanalyticsUserDefaults();
  // Nor is a store that cannot be read now taken for a new installation.
  if (defaults.holdsKey(kFirstTimeInstallationKey) == false) {
    KAKeyChainWrapper::keyChainStore().removeAllItems();
    // Written after the wipe, so a process that ends between the two wipes again at its next start
    // instead of taking the old items for its own. Once the mark is stored, later starts leave the
    // keychain alone.
    defaults.set(1, kFirstTimeInstallationKey);
    defaults.synchronize();
  }
  apiToken_.set(apiToken);
  j_setDebugMode(debugMode);
  KANetworking::sharedManager().setApiToken(apiToken);
  // The analytics directory itself is the sign that migration is done: while it exists, the
  // per-user data is not moved again.
  if (!KAFileManager::bs_fileExistsAtPath(KAFileManager::dirPathForAnalytics())) migrateDataToNewDir();
  // Called for its side effect, which is to store the build type; the returned domain is not
  // needed here.
  getDCLBD(buildType);
  KAPIIManager::getInstance().initializer();
  setKuid(0);
  loadProperties();
  startCrashListening();
  registerDevice(nullptr);
  KBugSquashKit::listener().setApiToken(apiToken);
  startWatchingReachability();
}

// The timer starts only when collection is allowed, but the listeners start in either case, since
// activation also drives crash reports, sessions and open questions.
void KAEngine::loadProperties() {
  if (shouldCollectData()) setFlushInterval(kDefaultFlushInterval);
  startListeners();
}

void KAEngine::startListeners() {
  KAnalyticsUIApplication::getInstance().startListeners(*this);
  KASystemProperties::sharedInstance().start();
}

// Does not end listening altogether: the application hook is kept for the launch moment, and the
// system properties started by startListeners are left running.
void KAEngine::stopListeners() { KAnalyticsUIApplication::getInstance().listenForLaunchOnly(*this); }

bool KAEngine::isAppExtension() const { return KAFileManager::sharedInstance().isAppExtension(); }

std::optional<std::string> KAEngine::libraryVersion() { return KASystemProperties::libraryVersion(); }

// Networking and the bug kit must agree on the state, so both are set here. Despite the first
// setter's name, the flag stands for any usable route, not for Wi-Fi alone.
void KAEngine::setReachable(bool reachable) {
  KANetworking::sharedManager().setIsReachableViaWifi(reachable);
  KBugSquashKit::listener().setReachable(reachable);
}

// Without a usable route every flush does nothing.
void KAEngine::updateInterfaceWithReachability(const platform::net::Reachability& reachability) {
  // A route that still needs a connection to be brought up counts as unreachable, even though its
  // status is not notReachable.
  setReachable(reachability.currentReachabilityStatus() != platform::net::Reachability::Status::notReachable &&
               !reachability.connectionRequired());
}

// The notification carries the object that posted it as an untyped pointer. The cast relies on
// startWatchingReachability registering this handler for Reachability's own change notification
// and for nothing else.
void KAEngine::kaReachabilityChanged(const platform::Notification& notification) {
  updateInterfaceWithReachability(*static_cast<const platform::net::Reachability*>(notification.object));
}

namespace {

constexpr std::int64_t kMaxKitToleranceLimit = 3;
constexpr std::size_t kMaxDiagnosticLength = 5000;

}  // namespace

// A limit above 3 is ignored and the kit keeps the one it has: 3 is passed on, 4 is not.
// Monitoring starts in both cases.
void KAEngine::startMonitoringWithShake(bool shake, bool detectSystemScreenshot, std::int64_t maxToleranceLimit) {
  auto& kit = KBugSquashKit::listener();
  kit.startMonitoringWithShake(shake, detectSystemScreenshot);
  if (maxToleranceLimit <= kMaxKitToleranceLimit) kit.setMaxToleranceLimit(maxToleranceLimit);
}

void KAEngine::showFeedback() { KBugSquashKit::listener().showFeedback(1); }

void KAEngine::showHelpMe() { KBugSquashKit::listener().showHelpMe(1); }

void KAEngine::sendReportWithTrace(const std::string& trace,
                                   const std::vector<std::shared_ptr<const platform::ui::Image>>& andImages,
                                   bool includeScreenName, bool includeLog, bool includeDignoInfo,
                                   const std::optional<std::string>& tag) {
  KBugSquashKit::listener().sendReportWithTrace(trace, andImages, includeScreenName, includeLog, includeDignoInfo, tag);
}

void KAEngine::startMonitoring() { KBugSquashKit::listener().startMonitoring(); }

void KAEngine::stopMonitoring() { KBugSquashKit::listener().stopMonitoring(); }

void KAEngine::startMonitoringShake() { KBugSquashKit::listener().startMonitoringShake(); }

void KAEngine::stopMonitoringShake() { KBugSquashKit::listener().stopMonitoringShake(); }

void KAEngine::startMonitoringScreenShot() { KBugSquashKit::listener().startMonitoringScreenShot(); }

void KAEngine::stopMonitoringScreenShots() { KBugSquashKit::listener().stopMonitoringScreenShots(); }

void KAEngine::enableMonitoringShake(bool enabled) { KBugSquashKit::listener().enableMonitoringShake(enabled); }

void KAEngine::enableMonitoringScreenShot(bool enabled) {
  KBugSquashKit::listener().enableMonitoringScreenShot(enabled);
}

bool KAEngine::monitoringStatusOfShake() const { return KBugSquashKit::listener().isSwitchedOn(); }

bool KAEngine::monitoringStatusOfScreenShots() const { return KBugSquashKit::listener().isScreenShotSwitchedOn(); }

void KAEngine::setUserAgent(const std::string& agent) { KANetworking::sharedManager().setUserAgent(agent); }

void KAEngine::clearConsoleLogs() { KALog::getInstance().clearConsoleLogs(); }

std::shared_ptr<platform::ui::ViewController> KAEngine::getAnalyticSettingsController() const {
  return KAnalyticsUIApplication::getAnalyticSettingsController();
}

// Info that fails the check is dropped without telling the host, and the kit keeps what it was
// given before. An absent list goes through the same check.
void KAEngine::setDiagnosticInfo(const std::optional<platform::PropertyValue::Array>& info) {
  const auto value = info ? std::optional<platform::PropertyValue>(*info) : std::nullopt;
  if (KAFilters::validateProperties(value, kMaxDiagnosticLength)) KBugSquashKit::listener().setDiagnoInfo(info);
}

void KAEngine::setSupportEmailAddress(const std::string& address) { KBugSquashKit::listener().setToAddress(address); }

// The network is taken as reachable until the first status is read. The observer is registered
// before the notifier starts, so that a change arriving straight away is not missed.
void KAEngine::startWatchingReachability() {
  setReachable(true);
  reachabilityObservation_ = platform::NotificationCenter::defaultCenter().addObserver(
      platform::net::Reachability::kChangedNotification, nullptr, &KAEngine::kaReachabilityChanged);
  reachability_ = platform::net::Reachability::reachabilityForInternetConnection();
  reachability_->startNotifier();
  // The notifier tells of changes only, so the state at the start has to be read once by hand.
  updateInterfaceWithReachability(*reachability_);
}

// Governed by the automatic-tracking switch alone; trackEvent then makes the collection check
// itself.
void KAEngine::trackLifeCycleEvent(const std::string& name) {
  if (enableAutomaticEventTracking_) trackEvent(name, kLifeCycleGroup);
}

// An extension's short counterpart to initialisation and first activation: it starts no flush
// timer, application listeners or network watch. The extension flag is set first, so that the
// steps after it already find it in place.
void KAEngine::startAppexSession() {
  KAFileManager::sharedInstance().setIsAppExtension(true);
  startCrashListening();
  KAPIIManager::getInstance().initializer();
  KASession::startWithTime(KASystemInfo::getTimeinLong());
  if (shouldCollectData()) KAGlobalQueue::sharedQueue()->unarchiveData();
}

// The session is closed before the data is saved, so that the save comes after everything the
// session had to add.
void KAEngine::stopAppexSession() {
  KASession::endWithTime(KASystemInfo::getTimeinLong());
  if (shouldCollectData()) KAPIIManager::getInstance().saveData();
}

void KAEngine::applicationDidFinishLaunching() {
  trackLifeCycleEvent("ja_application_launched");
  if (configurationFlag("KA_CHECK_FOR_UPDATE")) KAUpdateManager::sharedManager().fetchAppUpdateInfo();
}

// Compares the running version with the one stored by an earlier first activation. With "1.2"
// stored and "1.3" running, "updated" is reported along with "1.2", and "1.3" is stored for next
// time. On the very first run nothing is stored, so nothing is reported.
void KAEngine::reportAppVersionChange() {
  const auto version = KASystemInfo::getAppVersion();
  const auto previous = KAKeyChainWrapper::keyChainStore().storeStringForKey(kPreviousAppVersionKey);
  if (previous && previous != version) {
    auto& store = KAKeyChainWrapper::keyChainStore();
    // An update made without a recorded offer has no id in the keychain and is still reported,
    // with 0.
    const auto updateId = store.storeNumberForKey(KAUpdateManager::kUpdateIdKey).value_or(0);
    // The offer is used up once the app has been updated. With the id gone, setAppUpdateAction
    // reports nothing more until a new id is stored.
    store.storeRemoveItemForKey(KAUpdateManager::kUpdateIdKey);
    KAUpdateManager::sharedManager().updateStatsWithAction("updated", updateId, *previous);
  }
  if (version) KAKeyChainWrapper::keyChainStore().storeSetString(*version, kPreviousAppVersionKey);
}

void KAEngine::applicationDidEnterBackground() { trackLifeCycleEvent("ja_did_enter_background"); }

void KAEngine::applicationWillEnterForeground() { trackLifeCycleEvent("ja_will_enter_foreground"); }

void KAEngine::applicationDidBecomeActive() {
  // exchange sets the flag and returns its old value in one step, so firstActivation runs once per
  // process even if two calls meet.
  if (!firstActivationDone_.exchange(true)) firstActivation();
  askOpenQuestionsAgain();
  KASession::startWithTime(KASystemInfo::getTimeinLong());
  if (!shouldCollectData()) return;
  // The collection check is made again when the block runs, so consent withdrawn within the two
  // seconds still stops this flush.
  platform::DispatchQueue::main()->asyncAfter(kFlushAfterActivation, [this] { flushAllDataWithLimit(true); });
  trackLifeCycleEvent("ja_did_become_active");
}

void KAEngine::firstActivation() {
  loadFontFromResourceBundle();
  handleStoredCrashReports();
  reportAppVersionChange();
  // What the previous process archived comes back.
  KAGlobalQueue::sharedQueue()->unarchiveData();
}

namespace {

// The host's handler is told first, while the reports are still waiting to be sent.
void sendCrashReports() {
  KACustomHandlerManager::willSendCrashReport(true);
  KACrash::sendPendingReports();
}

}  // namespace

void KAEngine::handleStoredCrashReports() {
  // A report cut short at the crash (a full disk) can never be sent: nobody is asked about it.
  KACrash::deleteIncompleteReports();
  if (KACrash::reportCount() == 0) return;
  auto& identity = KAPIIManager::getInstance();
  // The order of the tests decides the outcome: standing permission sends at once, no permission
  // and no right to ask deletes everything, and otherwise the reports stay on disk until the user
  // has answered.
  if (identity.shouldSendCrashReport()) return sendCrashReports();
  if (!identity.shouldAskPermissionForCrashReport()) return KACrash::deleteAllReports();
  identity.askPermissionToSendCrashReport([](bool deleteReports) {
    if (deleteReports) return KACrash::deleteAllReports();
    // The answer can come long after the question, so the reports are counted again; without any
    // left the host's handler would be told of a sending that does not happen.
    if (KACrash::reportCount() > 0) sendCrashReports();
  });
}

// Directories are named after the decimal form of the id, so 42 becomes "42". Entries whose value
// is not an integer have no such directory and are passed over.
void KAEngine::migrateDataToNewDir() {
  for (const auto& [userKey, directoryId] : KAPIIManager::getInstance().mamInfo()) {
    if (const auto id = directoryId.integerValue()) KAFileManager::migrateDataToNewPath(std::to_string(*id));
  }
}

// Built for the user who is current at the moment of the call. The question mark is already in the
// path, so the default parameters have to come without one.
std::string KAEngine::crashUrl() const {
  const auto& network = KANetworking::sharedManager();
  return "https://" + network.getBaseUrlForUserID(KAPIIManager::getInstance().mam()) +
         "/api/kanalytic/v3/addnewioscrash?" + network.setNewDefaultParams();
}

void KAEngine::startCrashListening() { crashHandler(); }

void KAEngine::crashHandler() {
  KACrash::installCrashServicesWith(crashUrl(), apiToken(), KASystemInfo::getUUID(), true, kMinCrashSessionDuration);
}

void KAEngine::setCrashCustomProperty(const std::optional<platform::PropertyValue>& properties) {
  KACrash::setCrashCustomProperty(properties);
}

void KAEngine::loadFontFromResourceBundle() {
  const auto resources = KABundle::getAnalyticBundle();
  if (!resources) return;
  if (const auto font = resources->pathForResource("GDPR", "ttf")) registerIconFontWithURL(*font);
}

void KAEngine::registerIconFontWithURL(const std::filesystem::path& fontFile) {
  platform::ui::FontManager::shared().registerGraphicsFont(fontFile);
}

void KAEngine::sceneWillEnterForeground() {
  // Prompts again from the offer in hand: a scene back from the background may have missed it.
  if (platform::ui::SystemVersion::isAtLeast(13)) KAUpdateManager::sharedManager().updateTheUI({});
}

void KAEngine::sceneDidEnterBackground() {}

// The session ends before the flush, so that the one just closed can go out with it. The flush has
// no limit, because the app may be suspended soon after. The life-cycle event is added afterwards
// and waits for a later flush or the archive.
void KAEngine::applicationWillResignActive() {
  KASession::endWithTime(KASystemInfo::getTimeinLong());
  flushAllDataWithLimit(false);
  trackLifeCycleEvent("ja_will_resign_active");
}

// Nothing is sent at this point. The event is tracked before archiving so that it can be stored
// with the rest, and firstActivation of the next process brings the archive back.
void KAEngine::appWillTerminate() {
  if (!shouldCollectData()) return;
  trackLifeCycleEvent("ja_will_terminate");
  KAGlobalQueue::sharedQueue()->archiveData();
}

void KAEngine::didRecieveMemoryWarning() {
  const auto queue = KAGlobalQueue::sharedQueue();
  // Memory is emptied only after the archive has been written; clearing it after a failed write
  // would lose the data. The life-cycle event follows the clearing, so it is not removed with the
  // rest.
  if (queue->archiveData(true)) queue->removeAllData(true);
  if (shouldCollectData()) trackLifeCycleEvent("ja_did_receive_memory_warning");
}

// Both bounds are allowed, and anything outside them falls back to the default instead of the
// nearest bound: 60 and 300 are kept, 59 and 301 are not. Setting an interval also restarts the
// timer.
void KAEngine::setFlushInterval(std::int64_t seconds) {
  flushInterval_ =
      seconds >= kMinFlushInterval && seconds <= kMaxFlushInterval ? seconds : kDefaultFlushInterval;
  startFlushTimer();
}

// Stopping and starting are both queued on the main queue, which runs its blocks in order, so the
// old timer is gone before the new one is made. Two calls in a row therefore still leave one
// timer. timer_ must be touched only from that queue.
void KAEngine::startFlushTimer() {
  stopFlushTimer();
  platform::DispatchQueue::main()->async([this] {
    // Read when the block runs, not when it was queued, so the latest interval counts, and the
    // zero left by resetToFreshProcess makes a waiting start do nothing.
    const auto interval = flushInterval_.load();
    if (interval <= 0) return;
    timer_ = platform::Timer::scheduledTimer(std::chrono::seconds(interval), true,
                                             [this](platform::Timer&) { flush(); });
  });
}

void KAEngine::stopFlushTimer() {
  platform::DispatchQueue::main()->async([this] {
    if (timer_) timer_->invalidate();
    timer_.reset();
  });
}

void KAEngine::flush() { flushAllDataWithLimit(true); }

void KAEngine::flushAllImmediately() { flushAllDataWithLimit(false); }

// Sends the events alone and with the limit; screens, sessions, errors and requests stay queued
// for the next full flush.
void KAEngine::flushEvents() {
  if (shouldCollectData()) KAGlobalQueue::sharedQueue()->flush(kKAEvents, true);
}

// The timer and the activation flush pass true, while resigning active and flushAllImmediately
// pass false. A refused consent makes the call do nothing, and the queue is kept as it is.
void KAEngine::flushAllDataWithLimit(bool withLimit) {
  if (!shouldCollectData()) return;
  for (const int type : kFlushOrder) KAGlobalQueue::sharedQueue()->flush(type, withLimit);
}

// Characters outside the set are removed, not replaced, so "a-b c" becomes "abc", and a text with
// no allowed character comes back empty.
std::string KAEngine::filterString(const std::string& text) {
  std::string kept;
  for (const char character : text) {
    if (isEventNameCharacter(character)) kept += character;
  }
  return kept;
}

void KAEngine::trackEvent(const std::string& name) { trackEvent(name, std::nullopt, std::nullopt, false); }

void KAEngine::trackEvent(const std::string& name, const std::string& group) {
  trackEvent(name, group, std::nullopt, false);
}

void KAEngine::trackEvent(const std::string& name, const std::optional<std::string>& group,
                          const std::optional<platform::PropertyValue>& andProperties, bool isTimed) {
  const auto cleanName = normalisedEventText(name);
  const auto cleanGroup = normalisedEventText(group.value_or(kDefaultGroup));
  // The counter key is lowercased, while the recorded event keeps its case: group "Shop" and name
  // "Add Item" count as "shop_add_item" but are recorded as "Shop" and "Add_Item". Counting comes
  // before the collection check and does not depend on it.
  KAStoreReviewManager::getInstance().incrementEventHitCount(platform::TextMatching::lowercased(cleanGroup) + "_" +
                                                             platform::TextMatching::lowercased(cleanName));
  if (shouldCollectData())
    KAEvent::addEventWithName(cleanName, cleanGroup, std::nullopt, andProperties, isTimed);
}

void KAEngine::startTimedEvent(const std::string& name, const std::optional<std::string>& group,
                               const std::optional<platform::PropertyValue>& andProperties) {
  trackEvent(name, group, andProperties, true);
}

void KAEngine::endTimedEvent(const std::string& name, const std::optional<std::string>& withGroup) {
  if (shouldCollectData()) KAEvent::endTimedEvent(name, withGroup, std::nullopt);
}

// Events known by an id skip the filter: the id is passed on unchanged, and the name and group
// stay absent, which tells the two kinds apart in KAEvent.
void KAEngine::trackEvent(const std::string& eventId,
                          const std::optional<platform::PropertyValue>& andProperties, bool isTimed) {
  KAStoreReviewManager::getInstance().incrementEventHitCountForEventId(eventId);
  if (shouldCollectData())
    KAEvent::addEventWithName(std::nullopt, std::nullopt, eventId, andProperties, isTimed);
}

void KAEngine::startTimedEvent(const std::string& eventId,
                               const std::optional<platform::PropertyValue>& andProperties) {
  trackEvent(eventId, andProperties, true);
}

void KAEngine::endTimedEvent(const std::string& eventId) {
  if (shouldCollectData()) KAEvent::endTimedEvent(std::nullopt, std::nullopt, eventId);
}

void KAEngine::setAppUpdateAction(std::uint64_t action, const nlohmann::json& updateInfo) {
  const auto updateId = KAKeyChainWrapper::keyChainStore().storeNumberForKey(KAUpdateManager::kUpdateIdKey);
  const auto& details = KAUpdateInformation::member(updateInfo, "updatedetails");
  // Reporting needs both an id stored in the keychain and an offer of option 3. For any other
  // option the host's screen is not the one in charge, so neither the action nor the report takes
  // place.
  if (!updateId || KAUpdateInformation::integer(details, "option") != kForcedUpdateOption) return;
  auto& updates = KAUpdateManager::sharedManager();
  std::string word;
  // Actions 2 and 3 do more than report: one opens the store page, the other sets the reminder for
  // the offered version. Both do so before the report below is made.
  switch (action) {
    case 1:
      word = "impression";
      break;
    case 2:
      updates.launchAppStore(KAUpdateInformation::storeUrl(details));
      word = "download";
      break;
    case 3:
      updates.remindMeIn(
          KAUpdateInformation::integer(details, "reminder"),
          KAUpdateInformation::text(KAUpdateInformation::member(updateInfo, "currentversion")));
      word = "later";
      break;
    case 4:
      word = "ignore";
      break;
    default:
      break;
  }
  updates.updateStatsWithAction(word, *updateId);
}

void KAEngine::setTimeZone(const std::optional<std::string>& name) {
  KANetworking::sharedManager().setTimeZone(name);
}

// True means that the user still has to be asked, not that permission was given; crashReportStatus
// answers whether reports may be sent.
bool KAEngine::crashReportPermissionStatus() const {
  return KAPIIManager::getInstance().shouldAskPermissionForCrashReport();
}

void KAEngine::updateAlwaysSendReportStatusToMobile(bool /*status*/, std::int64_t /*type*/) {}

void KAEngine::takeToAppStoreReviewScreen() { KAStoreReviewManager::getInstance().takeToAppStoreReviewScreen(); }

void KAEngine::takeToFeedbackScreen() { KAStoreReviewManager::getInstance().takeToFeedbackScreen(); }

void KAEngine::enableRateUsAndReview(bool enabled) { KAStoreReviewManager::getInstance().enableRateUsAndReview(enabled); }

void KAEngine::staticStoreReviewPrompt() { KAStoreReviewManager::getInstance().staticStoreReviewPrompt(); }

void KAEngine::showCustomReviewPrompt() { KAStoreReviewManager::getInstance().showCustomReviewPrompt(); }

void KAEngine::updateActionForFeedback() { KAStoreReviewManager::getInstance().updateActionForFeedback(); }

void KAEngine::updateActionForAppStoreReview() {
  KAStoreReviewManager::getInstance().updateActionForAppStoreReview();
}

void KAEngine::showPromptOnFulfillingCriteria() {
  KAStoreReviewManager::getInstance().showPromptOnFulfillingCriteria();
}

void KAEngine::disableAutoPromptOnFulfillingCriteria(bool disabled) {
  KAStoreReviewManager::getInstance().disableAutoPromptOnFulfillingCriteria(disabled);
}

void KAEngine::setAppRatingShown() { KAStoreReviewManager::getInstance().setAppRatingShown(); }

void KAEngine::loadRuleBook() { KAStoreReviewManager::getInstance().loadRuleBook(); }

void KAEngine::incrementSessionHitCount(std::int64_t seconds) {
  KAStoreReviewManager::getInstance().incrementSessionHitCount(seconds);
}

void KAEngine::incrementScreenHitCount(const std::string& screenName) {
  KAStoreReviewManager::getInstance().incrementScreenHitCount(screenName);
}

void KAEngine::storeReviewMasterReset() { KAStoreReviewManager::getInstance().storeReviewMasterReset(); }

void KAEngine::checkForAppUpdate(std::function<void(const std::optional<nlohmann::json>&)> block) {
  KAUpdateManager::sharedManager().checkForUpdateAvailability(std::move(block));
}

std::string KAEngine::getLocalizableStringForKey(const std::string& key) const {
  return KABundle::getInstance().localizedString(key);
}

void KAEngine::trackException(const KANonFatalErrorObject::Exception& exception) {
  KANonFatalErrorObject::addException(exception);
}

void KAEngine::trackError(const platform::Error& error) { KANonFatalErrorObject::addError(error); }

// The status is stored first, so that later checks see it. Switching off ends the timer but does
// not remove what is already queued.
void KAEngine::enableTracking(bool enabled) {
  KAPIIManager::getInstance().setTrackingStatus(enabled ? 1 : 0);
  if (enabled) {
    startFlushTimer();
  } else {
    stopFlushTimer();
  }
  updateUserPreferenceWithWatch("a_tracking_status", enabled);
}

bool KAEngine::shouldCollectData() const { return KAPIIManager::getInstance().shouldCollectData(); }

void KAEngine::trackWithPII(bool enabled) {
  KAPIIManager::getInstance().setSendPersonalizedData(enabled ? 1 : 0);
  updateUserPreferenceWithWatch("a_include_userid", enabled);
}

void KAEngine::setCrashReportStatus(bool enabled) {
  KAPIIManager::getInstance().setCrashStatus(enabled ? 1 : 0);
  updateUserPreferenceWithWatch("a_crash_status", enabled);
}

// Each inner list is a string followed by a value, so nlohmann builds one object from them, such
// as {"a_sender": "statly", "a_crash_status": true}. A third element in a pair would turn the
// whole into an array.
void KAEngine::updateUserPreferenceWithWatch(const std::string& key, bool status) {
  sendToWatch({{"a_sender", "statly"}, {key, status}});
}

void KAEngine::updateCurrentUserWithWatch(const std::string& userID) {
  sendToWatch({{"a_sender", "statly"}, {"a_current_user", userID}});
}

bool KAEngine::isUserLoggedIn() const { return KAPIIManager::getInstance().isUserLoggedIn(); }

bool KAEngine::shouldSendPersonalizedData() const { return KAPIIManager::getInstance().shouldSendPersonalizedData(); }

bool KAEngine::crashReportStatus() const { return KAPIIManager::getInstance().shouldSendCrashReport(); }

void KAEngine::openPIIManagerControllerWithNavigationController(
    const std::shared_ptr<platform::ui::NavigationController>& navigation) {
  KAnalyticsUIApplication::openPIIManagerControllerWithNavigationController(navigation);
}

void KAEngine::requestForPIIAuthorization() { KAPIIManager::getInstance().requestForPIIAuthorization(); }

// The check up front saves queuing a block at each activation when nothing is open. The prompts
// are user interface and so run on the main queue, the consent questions before the update offer.
void KAEngine::askOpenQuestionsAgain() {
  if (!KAPIIManager::getInstance().hasOpenQuestion() && !KAUpdateManager::sharedManager().offerIsOpen())
    return;
  platform::DispatchQueue::main()->async([] {
    KAPIIManager::getInstance().askOpenQuestionsAgain();
    KAUpdateManager::sharedManager().offerAgainIfTakenAway();
  });
}

void KAEngine::setCrashReportPermissionStatus(bool status) {
  KAPIIManager::getInstance().setCrashReportPermissionStatus(status);
}

std::int64_t KAEngine::getCurrentMamId() const { return KAPIIManager::getInstance().getCurrentMamId(); }

std::string KAEngine::getMamForRequest() const { return KAPIIManager::getInstance().getMamForRequest(); }

// The same user can have a status in more than one data centre; without a base domain the centre
// of the current identity is used.
std::int64_t KAEngine::getPrivacyStatusForUser(const std::string& user,
                                               const std::optional<std::string>& baseDomain) const {
  auto& identity = KAPIIManager::getInstance();
  return identity.getPrivacyStatusForUser(
      user, baseDomain ? KANetworking::getDCFromBaseDomain(*baseDomain) : identity.dc());
}

// When collection is refused, the completion is not called at all, so a caller must not wait for
// it.
void KAEngine::registerDevice(KAPIIManager::DeviceCompletion completion) {
  if (shouldCollectData()) KAPIIManager::getInstance().registerDevice(std::move(completion));
}

void KAEngine::setUserConsentPresentCompletionBlock(ConsentPresentBlock block) {
  userConsentPresentCompletionBlock_.set(std::move(block));
}

void KAEngine::userConsentPresented(bool presented, const std::optional<platform::Error>& error) const {
  // The block is copied out before the call, so a host that replaces it from inside its own
  // callback does not destroy the one that is running.
  if (const auto block = userConsentPresentCompletionBlock_.get()) block(presented, error);
}

void KAEngine::setUserConsentDismissCompletionBlock(std::function<void(std::int32_t)> block) {
  userConsentDismissCompletionBlock_.set(std::move(block));
}

void KAEngine::userConsentDismissed(std::int32_t result) const {
  if (const auto block = userConsentDismissCompletionBlock_.get()) block(result);
}

void KAEngine::setCrashConsentDismissCompletionBlock(std::function<void(std::int32_t)> block) {
  crashConsentDismissCompletionBlock_.set(std::move(block));
}

void KAEngine::crashConsentDismissed(std::int32_t result) const {
  if (const auto block = crashConsentDismissCompletionBlock_.get()) block(result);
}

std::string KAEngine::analyticsHostOf(const std::string& baseDomain) { return "analytics." + baseDomain; }

// Only 0 selects the local domain; every other value, including the 1 set by resetToFreshProcess,
// gives the production one.
std::string KAEngine::getDCLBD() const { return buildType_ == 0 ? kLocalBaseDomain : kProductionBaseDomain; }

std::string KAEngine::getDCLBD(std::int64_t buildType) {
  setBuildType(buildType);
  return getDCLBD();
}

void KAEngine::setBaseDomain(const std::string& baseDomain, const std::string& user) {
  auto& identity = KAPIIManager::getInstance();
  const auto dataCentre = KANetworking::getDCFromBaseDomain(baseDomain);
  identity.setDc(dataCentre);
  // The user is registered before the map is read, so that a new user can be found in it below.
  identity.regMamInfoForKey(user);
  // Held in a local because found points into it. The key includes the data centre when the domain
  // yields one, and is the bare user name otherwise. If there is no entry, networking keeps its
  // former domain.
  const auto info = identity.mamInfo();
  const auto found = info.find(dataCentre ? identity.userKeyFor(user, dataCentre) : user);
  if (found == info.end()) return;
  if (const auto directoryId = found->second.integerValue())
    KANetworking::sharedManager().setBaseDomain(baseDomain, *directoryId);
}

// The test is whether an option was given, not its value: without one, true and 1 are passed on,
// while an option of 0 passes false and 0 and is tracked as a login without consent. The event
// follows the change of user.
void KAEngine::trackLogIn(const std::string& user, std::optional<std::int64_t> option) {
  KAPIIManager::getInstance().trackLogIn(user, !option, option.value_or(1));
  trackEvent(option ? "ja_login_without_consent" : "ja_login", kUserLifeCycleGroup);
}

void KAEngine::trackSignUp(const std::string& user, std::optional<std::int64_t> option) {
  KAPIIManager::getInstance().trackLogIn(user, !option, option.value_or(1));
  trackEvent(option ? "ja_signup_without_consent" : "ja_signup", kUserLifeCycleGroup);
}

// Without a base domain the data centre comes from the build type's own domain. The identity is
// logged out first, so the event is recorded after the user has gone.
void KAEngine::trackLogOut(const std::string& user, const std::optional<std::string>& baseDomain) {
  KAPIIManager::getInstance().trackLogOut(
      user, KANetworking::getDCFromBaseDomain(baseDomain.value_or(getDCLBD())));
  trackEvent("ja_logout", kUserLifeCycleGroup);
}

// Reads the option as trackLogIn does, but records no event and tells the watch who the user is.
void KAEngine::setCurrentUser(const std::string& user, std::optional<std::int64_t> option) {
  KAPIIManager::getInstance().setCurrentUser(user, !option, option.value_or(1));
  updateCurrentUserWithWatch(user);
}

}  // namespace kanalytics
