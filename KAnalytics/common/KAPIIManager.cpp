/*
 * Keeps who the current user is and what that user has agreed to, and drives logins, logouts,
 * consent, crash questions and registrations from it. Identity and statuses live in keychain
 * items; the collect and crash flags in memory are copies refreshed on a user switch or status
 * change. A switch archives the old user's records, writes the new identity, loads that user's
 * data, settles consent and then registers, because the later steps read the current user.
 * Registration gets the device id first and then the user's, which becomes the name of the user's
 * directory. mutex_ guards the server host, the crash completion and the device waiting list.
 */
#include "KAnalytics/common/KAPIIManager.h"

#include <algorithm>

#include "KAnalytics/BugSquashKit/KBugSquashKit.h"
#include "KAnalytics/Crash/KACrash.h"
#include "KAnalytics/Logger/KALog.h"
#include "KAnalytics/common/KAAESCrypto.h"
#include "KAnalytics/common/KABundle.h"
#include "KAnalytics/common/KACustomHandlerManager.h"
#include "KAnalytics/common/KAEngine.h"
#include "KAnalytics/common/KAFileManager.h"
#include "KAnalytics/common/KAGlobalQueue.h"
#include "KAnalytics/common/KAKeyChainWrapper.h"
#include "KAnalytics/common/KANetworking.h"
#include "KAnalytics/common/KAPIManager.h"
#include "KAnalytics/common/KASystemInfo.h"
#include "KAnalytics/common/KASystemProperties.h"
#include "KAnalytics/common/KAnalyticsUIApplication.h"
#include "KAnalytics/iOS/Alerts/KACustomAlertController.h"
#include "KAnalytics/iOS/Alerts/KACustomNavigationController.h"
#include "KAnalytics/iOS/Alerts/KAUserConsentAlert.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Application.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"

namespace kanalytics {
namespace {

constexpr const char* kMamItem = "kKA_Mam";
constexpr const char* kMamKeyItem = "kKA_MamKey";
constexpr const char* kMamDcItem = "kKA_MamDc";
constexpr const char* kAnalyticUserIdItem = "kKA_AnalyticUserId";
// Two kinds of key are in use. This item and kKauidInfoItem are keyed by user key, such as
// "u1-us"; the tracking, crash, PII and host dictionaries are keyed by the text of the directory
// id this item holds. With "u1-us" mapped to 42, that user's tracking status is under "42".
constexpr const char* kMamInfoItem = "kKA_MamInfo";
constexpr const char* kTrackingInfoItem = "kKA_MamTrackingInfo";
constexpr const char* kCrashInfoItem = "kKA_MamCrashInfo";
constexpr const char* kPIIInfoItem = "kKA_MamPIIInfo";
constexpr const char* kDCInfoItem = "kKA_MamDCInfo";
// Each user key's analytics user id as its registration answered, so that a user who is not
// current can still be unregistered under its own id.
constexpr const char* kKauidInfoItem = "kKA_MamKauidInfo";
constexpr const char* kCrashPermissionItem = "kKA_CrashReportPermissionStatus";
constexpr const char* kRegisteredDeviceIdItem = "kKA_RegisteredDeviceId";

KAKeyChainWrapper& store() { return KAKeyChainWrapper::keyChainStore(); }

platform::PropertyValue::Dictionary dictionaryItem(const char* item) {
  return store().storeDictionaryForKey(item).value_or(platform::PropertyValue::Dictionary{});
}

std::optional<std::int64_t> entry(const platform::PropertyValue::Dictionary& dictionary, const std::string& key) {
  const auto found = dictionary.find(key);
  if (found == dictionary.end()) return std::nullopt;
  return found->second.integerValue();
}

void setEntry(const char* item, const std::string& key, platform::PropertyValue value) {
  auto dictionary = dictionaryItem(item);
  dictionary[key] = std::move(value);
  store().storeSetDictionary(dictionary, item);
}

// Moves one directory's entry to the new directory id; `missing` is stored when there was none.
void moveEntry(const char* item, const std::string& from, const std::string& to,
               const std::optional<platform::PropertyValue>& missing = std::nullopt) {
  auto dictionary = dictionaryItem(item);
  const auto found = dictionary.find(from);
  if (found == dictionary.end() && !missing) return;
  dictionary[to] = found == dictionary.end() ? *missing : found->second;
  dictionary.erase(from);
  store().storeSetDictionary(dictionary, item);
}

void onMain(std::function<void()> block) { platform::DispatchQueue::main()->async(std::move(block)); }

// The notice asks nothing: only the dialog is a question that stays open until answered.
bool consentIsAQuestion() {
  return KAFileManager::sharedInstance().privacyConsentType() == KACustomAlertController::kConsentDialog;
}

}  // namespace

KAPIIManager& KAPIIManager::getInstance() {
  static KAPIIManager manager;
  return manager;
}

// Only what is held in memory goes back to its starting state; the keychain items stay, so the
// identity and the statuses outlive this call.
void KAPIIManager::reset() {
  shouldCollectData_ = true;
  shouldSendCrashData_ = true;
  std::lock_guard lock(mutex_);
  serverURL_.clear();
  registeringDevice_ = false;
  waitingForDevice_.clear();
  crashAlertCompletion_ = nullptr;
  consentQuestion_.reset();
  crashQuestion_.reset();
}

// On a first run the default user gets a directory and an identity; later runs only make sure the
// current user's directory exists. The flags are refreshed afterwards because they look the status
// up through the stored user key and its directory id.
void KAPIIManager::initializer() {
  if (!store().storeStringForKey(kMamItem)) {
    regMamInfoForKey(kDefaultUser);
    setMam(kDefaultUser);
    setMamKey(kDefaultUser);
    setDc(std::string(kDefaultDc));
  } else {
    checkDirExistanceFor(mam());
  }
  updateShouldCollectDataForCurrentUser();
  updateShouldSendCrashForCurrentUser();
  registerForCrash();
}

// Identity.

std::string KAPIIManager::mam() const { return store().storeStringForKey(kMamItem).value_or(kDefaultUser); }

void KAPIIManager::setMam(const std::string& value) {
  store().storeSetString(value, kMamItem);
  // The user's own analytics host takes the crashes from now on.
  KACrash::updateUrl(KAEngine::getInstance().crashUrl());
}

std::string KAPIIManager::mamKey() const {
  return store().storeStringForKey(kMamKeyItem).value_or(kDefaultUser);
}

void KAPIIManager::setMamKey(const std::string& value) { store().storeSetString(value, kMamKeyItem); }

std::string KAPIIManager::dc() const { return store().storeStringForKey(kMamDcItem).value_or(""); }

void KAPIIManager::setDc(const std::optional<std::string>& value) {
  if (value) store().storeSetString(*value, kMamDcItem);
}

std::int64_t KAPIIManager::kauid() const { return store().storeNumberForKey(kAnalyticUserIdItem).value_or(0); }

void KAPIIManager::setKauid(std::int64_t value) { store().storeSetNumber(value, kAnalyticUserIdItem); }

// The device id is kept per analytics host: the host becomes part of the item's name. After a move
// to a host with no id stored yet, regDeviceId() reads 0, which makes registerDevice() send a full
// registration rather than an update.
std::string KAPIIManager::deviceIdItem() const {
  return std::string(kRegisteredDeviceIdItem) + "_" + getDCInfoForKey(mam());
}

std::int64_t KAPIIManager::regDeviceId() const { return store().storeNumberForKey(deviceIdItem()).value_or(0); }

void KAPIIManager::setRegDeviceId(std::int64_t value) { store().storeSetNumber(value, deviceIdItem()); }

std::string KAPIIManager::getMamForRequest() const {
  const auto stored = store().storeStringForKey(kMamItem).value_or("");
  return stored == kDefaultUser ? "" : stored;
}

bool KAPIIManager::isUserLoggedIn() const {
  const auto current = mam();
  return !current.empty() && current != kDefaultUser;
}

// The data centre is part of the key, so one id in two data centres counts as two users: "u1" with
// "us" gives "u1-us" and with "eu" gives "u1-eu", each with its own directory and statuses.
// Without a label the current data centre is taken, so the result changes with setDc(). The
// default user has the same key everywhere.
std::string KAPIIManager::userKeyFor(const std::string& userID, const std::optional<std::string>& dcLabel) const {
  if (userID == kDefaultUser) return kDefaultUser;
  return userID + "-" + dcLabel.value_or(dc());
}

platform::PropertyValue::Dictionary KAPIIManager::mamInfo() const { return dictionaryItem(kMamInfoItem); }

platform::PropertyValue::Dictionary KAPIIManager::mamTrackingInfo() const { return dictionaryItem(kTrackingInfoItem); }

platform::PropertyValue::Dictionary KAPIIManager::mamCrashInfo() const { return dictionaryItem(kCrashInfoItem); }

platform::PropertyValue::Dictionary KAPIIManager::mamPIIInfo() const { return dictionaryItem(kPIIInfoItem); }

platform::PropertyValue::Dictionary KAPIIManager::mamDCInfo() const { return dictionaryItem(kDCInfoItem); }

// The stored user key, not one computed again from the id: the data centre may already have moved
// on to the next user's when the outgoing user is archived.
std::int64_t KAPIIManager::getCurrentMamId() const { return entry(mamInfo(), mamKey()).value_or(0); }

std::string KAPIIManager::currentKeyText() const { return std::to_string(getCurrentMamId()); }

// Gives a user seen for the first time a directory id and a directory. The id comes from the
// current time until registration answers, when updateMamInfoWithObject() replaces it with the
// analytics user id. A known user keeps the id it has.
void KAPIIManager::regMamInfoForKey(const std::string& userID) {
  auto info = mamInfo();
  const auto key = userKeyFor(userID);
  if (!entry(info, key)) {
    // Two users first seen in the same millisecond would share one directory and its records.
    auto directoryId = KASystemInfo::getTimeinLong();
    // If 1000 and 1001 are already held and the clock says 1000, the loop stops at 1002.
    while (std::ranges::any_of(info, [&](const auto& held) { return held.second.integerValue() == directoryId; }))
      ++directoryId;
    KAFileManager::createAnalyticsDir(std::to_string(directoryId));
    info[key] = directoryId;
  }
  store().storeSetDictionary(info, kMamInfoItem);
}

void KAPIIManager::checkDirExistanceFor(const std::string& userID) {
  if (const auto directoryId = entry(mamInfo(), userKeyFor(userID))) {
    KAFileManager::createAnalyticsDir(std::to_string(*directoryId));
  }
}

// Renames a user's directory id, for example from the provisional 1000 to the registered 42, and
// takes what is keyed by it along. Statuses stored under "1000" move to "42", so the user's
// choices still apply after registration.
void KAPIIManager::updateMamInfoWithObject(std::int64_t newId, const std::string& userKey) {
  auto info = mamInfo();
  const auto old = entry(info, userKey);
  // The equality test is more than a shortcut: moveEntry() writes the new key and then erases the
  // old one, so with equal ids it would delete the entry.
  if (!old || *old == newId) return;
  const auto from = std::to_string(*old);
  const auto to = std::to_string(newId);
  moveEntry(kTrackingInfoItem, from, to);
  moveEntry(kCrashInfoItem, from, to);
  moveEntry(kPIIInfoItem, from, to, platform::PropertyValue(std::int64_t{-1}));
  moveEntry(kDCInfoItem, from, to);
  info[userKey] = newId;
  store().storeSetDictionary(info, kMamInfoItem);
  // The records the queue knows to be archived moved with their directory.
  if (KAFileManager::renameAnalyticsDir(from, to, true))
    KAGlobalQueue::sharedQueue()->storageIdChanged(*old, newId);
  updateShouldCollectDataForCurrentUser();
  updateShouldSendCrashForCurrentUser();
}

void KAPIIManager::setDCInfoForKey(const std::string& key, const std::string& host) {
  setEntry(kDCInfoItem, key, host);
}

// The key plays no part in the result: a host set with setServerURL() wins, and otherwise the
// engine's current data centre gives it. storedDCInfoForKey() is the one that looks a host up by
// key.
std::string KAPIIManager::getDCInfoForKey(const std::string& /*key*/) const {
  {
    std::lock_guard lock(mutex_);
    if (!serverURL_.empty()) return serverURL_;
  }
  const auto& engine = KAEngine::getInstance();
  return KAEngine::analyticsHostOf(engine.getDCLBD());
}

std::optional<std::string> KAPIIManager::storedDCInfoForKey(const std::string& key) const {
  const auto hosts = dictionaryItem(kDCInfoItem);
  const auto found = hosts.find(key);
  if (found == hosts.end() || !found->second.stringValue()) return std::nullopt;
  return *found->second.stringValue();
}

void KAPIIManager::mapDCFordevice(const std::string& label,
                                  std::function<void(std::int64_t id)> completion) const {
  KAPIManager::sharedManager().mapDCFordevice(label, std::move(completion));
}

void KAPIIManager::setServerURL(std::string host) {
  std::lock_guard lock(mutex_);
  serverURL_ = std::move(host);
}

// Statuses.

void KAPIIManager::setTrackingStatusForKey(const std::string& key, std::int64_t status) {
  setEntry(kTrackingInfoItem, key, status);
  shouldCollectData_ = status == 1;
}

void KAPIIManager::setCrashStatusForKey(const std::string& key, std::int64_t status) {
  setEntry(kCrashInfoItem, key, status);
  shouldSendCrashData_ = status == 1;
}

void KAPIIManager::setPIIInfoForKey(const std::string& key, std::int64_t status) {
  setEntry(kPIIInfoItem, key, status);
}

// No stored status counts as 1, so data is collected until the status is set to something else.
std::int64_t KAPIIManager::getTrackingInfoForKey(const std::string& key) const {
  return entry(dictionaryItem(kTrackingInfoItem), key).value_or(1);
}

std::int64_t KAPIIManager::getCrashInfoForKey(const std::string& key) const {
  return entry(dictionaryItem(kCrashInfoItem), key).value_or(1);
}

// Here the default is -1, not answered yet, which is what makes the consent question due.
std::int64_t KAPIIManager::getPIIInfoForKey(const std::string& key) const {
  return entry(dictionaryItem(kPIIInfoItem), key).value_or(-1);
}

std::int64_t KAPIIManager::getTrackingStatusForCurrentUser() const { return getTrackingInfoForKey(currentKeyText()); }

std::int64_t KAPIIManager::getCrashStatusForCurrentUser() const { return getCrashInfoForKey(currentKeyText()); }

std::int64_t KAPIIManager::getPIIStatusForCurrentUser() const { return getPIIInfoForKey(currentKeyText()); }

void KAPIIManager::updateShouldCollectDataForCurrentUser() {
  shouldCollectData_ = getTrackingStatusForCurrentUser() == 1;
}

void KAPIIManager::updateShouldSendCrashForCurrentUser() {
  shouldSendCrashData_ = getCrashStatusForCurrentUser() == 1;
}

std::int64_t KAPIIManager::getPrivacyStatusForUser(const std::string& userID,
                                                   const std::optional<std::string>& dcLabel) const {
  const auto key = userKeyFor(userID, dcLabel);
  const auto directoryId = entry(mamInfo(), key);
  if (!directoryId) return -1;
  return getPIIInfoForKey(std::to_string(*directoryId));
}

void KAPIIManager::setCrashReportPermissionStatus(bool ask) {
  store().storeSetNumber(ask ? 1 : 0, kCrashPermissionItem);
}

bool KAPIIManager::shouldAskPermissionForCrashReport() const {
  return store().storeNumberForKey(kCrashPermissionItem).value_or(1) != 0;
}

// Only switching off is reported to the server from here; a status of 1 is just stored.
void KAPIIManager::setTrackingStatus(std::int64_t status) {
  setTrackingStatusForKey(currentKeyText(), status);
  if (status == 0) KAPIManager::sharedManager().updateTrackingStatus(false, nullptr);
}

void KAPIIManager::setCrashStatus(std::int64_t status) { setCrashStatusForKey(currentKeyText(), status); }

void KAPIIManager::setSendPersonalizedData(std::int64_t status) {
  setPIIInfoForKey(currentKeyText(), status);
  if (status != 0 && status != 1) return;
  KAPIManager::sharedManager().updateOptingStatus(status == 1, nullptr);
  if (status == 1) {
    registerForCrash();
  } else {
    clearCrashUserInfo();
  }
}

// User switching.

void KAPIIManager::trackLogIn(const std::string& userID, bool askConsent, std::int64_t option) {
  if (userID.empty()) return;
  const auto key = userKeyFor(userID);
  if (key != mamKey() && userID != kDefaultUser) return switchToUser(userID, key, askConsent, option);
  // The same user again: a consent question left unanswered, in this process or an earlier one, is
  // asked again.
  if (askConsent && userID != kDefaultUser && consentIsAQuestion()) askConsentIfUnanswered();
  registerForCrash();
}

// The order carries the switch. saveData() comes first because it archives under the user that is
// still current; the new identity must be in place before the flags are refreshed and the archived
// data is read back; and registerUser() comes after the consent choice, since it does nothing when
// the user is not to be tracked.
void KAPIIManager::switchToUser(const std::string& userID, const std::string& key, bool askConsent,
                                std::int64_t option) {
  // The question put to the previous user is not the next one's.
  consentQuestion_.close();
  saveData();
  setMam(userID);
  setMamKey(key);
  // The old analytics user id must not pass for the new user's; 0 means not registered until the
  // answer arrives.
  setKauid(0);
  regMamInfoForKey(userID);
  updateShouldCollectDataForCurrentUser();
  updateShouldSendCrashForCurrentUser();
  KAGlobalQueue::sharedQueue()->unarchiveUserSpecificData();
  // Without a question the option decides: 0 allows identity, 1 withholds it and leaves the
  // tracking and crash statuses alone, and any other value turns identity, tracking and crash
  // reports off.
  if (askConsent) {
    requestForPIIAuthorization();
  } else if (option == 0) {
    setSendPersonalizedData(1);
  } else if (option == 1) {
    setSendPersonalizedData(0);
  } else {
    setSendPersonalizedData(0);
    setTrackingStatus(0);
    setCrashStatus(0);
  }
  registerUser(userID);
  registerForCrash();
}

// An empty id means sign out. For the user who is already current the option has no effect:
// consent is asked if still unanswered, and a registration that never got an id is tried again.
void KAPIIManager::setCurrentUser(const std::string& userID, bool askConsent, std::int64_t option) {
  if (userID.empty()) {
    // The signed-out user stops being current at once; its unregistration goes out on its own.
    if (kauid() > 0 && shouldSendPersonalizedData()) unregister(mam(), kauid());
    resetData();
    registerForCrash();
    return;
  }
  const auto key = userKeyFor(userID);
  if (key != mamKey() && userID != kDefaultUser) return switchToUser(userID, key, askConsent, option);
  requestForPIIAuthorization();
  registerIfCurrentUserIsNotRegistered();
  registerForCrash();
}

void KAPIIManager::trackLogOut(const std::string& userID, const std::optional<std::string>& dcLabel) {
  // An empty id or the current user takes the full logout; another user is only unregistered, and
  // the current one stays signed in.
  if (userID.empty() || (userID == mam() && (!dcLabel || *dcLabel == dc()))) return trackLogOut();
  const auto key = userID == kDefaultUser || !dcLabel ? userID : userID + "-" + *dcLabel;
  const auto directoryId = entry(mamInfo(), key);
  if (!directoryId) return;
  const auto text = std::to_string(*directoryId);
  if (getPIIInfoForKey(text) != 1 || getTrackingInfoForKey(text) != 1) return;
  // Only that user's own analytics id; none known, nothing is sent.
  if (const auto theirs = entry(dictionaryItem(kKauidInfoItem), key); theirs && *theirs > 0) {
    unregister(userID, *theirs);
  }
}

void KAPIIManager::trackLogOut() {
  // This has to run before resetData(), which sets the id to 0 and the user to the default one.
  if (kauid() > 0 && shouldSendPersonalizedData()) unregister(mam(), kauid());
  resetData();
  KAGlobalQueue::sharedQueue()->unarchiveUserSpecificData();
  registerForCrash();
}

void KAPIIManager::unregister(const std::string& userID, std::int64_t kauid) const {
  KAPIManager::sharedManager().unregisterUserWithKauid(kauid, userID, nullptr);
}

// Archives under the outgoing user before the default identity is written; the other way round its
// records would land with the default user. The engine is then told the default user's own
// tracking status.
void KAPIIManager::resetData() {
  consentQuestion_.close();
  saveData();
  setMam(kDefaultUser);
  setMamKey(kDefaultUser);
  setDc(std::string(kDefaultDc));
  setKauid(0);
  updateShouldCollectDataForCurrentUser();
  updateShouldSendCrashForCurrentUser();
  KAEngine::getInstance().enableTracking(shouldCollectData());
}

void KAPIIManager::saveData() {
  if (!shouldCollectData()) return;
  if (!KAFileManager::sharedInstance().isAppExtension()) KALog::getInstance().clearConsoleLogs();
  const auto queue = KAGlobalQueue::sharedQueue();
  // A failed archive keeps the records in memory rather than losing them; the open session goes on
  // live, so that its end is not lost.
  if (queue->archiveData(true)) queue->removeAllData(true);
}

void KAPIIManager::registerIfCurrentUserIsNotRegistered() {
  if (isUserLoggedIn() && kauid() == 0) registerUser(mam());
}

// Registers in two steps, device and then user, and checks the key again once the device step is
// over, because the user may have switched meanwhile. The answer carries the key it was asked for,
// so finishUserRegistration() can tell whose id it is.
void KAPIIManager::registerUser(const std::string& userID) {
  if (!shouldCollectData()) return;
  const auto key = userKeyFor(userID);
  // The device's id first, from the one registration under way if there is one; the user's
  // "mam" header is the current user's, so a user who is no longer current waits for next time.
  registerDevice([this, key](std::int64_t) {
    if (key != mamKey()) return;
    KAPIManager::sharedManager().registerUserSuccess([this, key](std::int64_t answer) {
      onMain([this, key, answer] { finishUserRegistration(key, answer); });
    });
  });
}

void KAPIIManager::finishUserRegistration(const std::string& key, std::int64_t answer) {
  // A user who is no longer current keeps its id and directory, but does not become current again.
  if (key == mamKey()) setKauid(answer);
  if (answer <= 0) return;
  setEntry(kKauidInfoItem, key, answer);
  updateMamInfoWithObject(answer, key);
}

// Consent.

void KAPIIManager::requestForPIIAuthorization() {
  // All three statuses are read first, and tracking and crash are then written back as plain 0 or
  // 1, so a user without entries gets explicit ones. Nothing here waits for the person's answer;
  // that comes later through applyConsent().
  const auto pii = getPIIStatusForCurrentUser();
  const auto tracking = getTrackingStatusForCurrentUser();
  const auto crash = getCrashStatusForCurrentUser();
  if (pii == -1) askConsentIfUnanswered();
  setTrackingStatus(tracking == 1 ? 1 : 0);
  setCrashStatus(crash == 1 ? 1 : 0);
}

void KAPIIManager::askConsentIfUnanswered() {
  if (getPIIStatusForCurrentUser() != -1) return;
  if (consentIsAQuestion()) consentQuestion_.open();
  if (!consentQuestion_.isOut()) presentConsentDialog();
}

void KAPIIManager::askOpenQuestionsAgain() {
  // One at a time: the next goes over it at the chance its appearance gives.
  if (!KAnalyticsUIApplication::canPresentFromViewController(
          KAnalyticsUIApplication::topPresentedViewController()))
    return;
  if (crashQuestion_.isUnseen()) return putCrashQuestion();
  // The status is looked at again because setSendPersonalizedData() can settle it without closing
  // the question.
  if (consentQuestion_.isUnseen() && getPIIStatusForCurrentUser() == -1) presentConsentDialog();
}

void KAPIIManager::presentConsentDialog() {
  auto& engine = KAEngine::getInstance();
  const auto type = KAFileManager::sharedInstance().privacyConsentType();
  const auto top = KAnalyticsUIApplication::topPresentedViewController();
  if (!KAnalyticsUIApplication::canPresentFromViewController(top)) {
    // The status stays unanswered, so the next consent request asks again.
    const platform::Error error(kConsentErrorDomain, kConsentNotPresentable);
    KACustomHandlerManager::userConsentPresent(false, error);
    engine.userConsentPresented(false, error);
    return;
  }
  auto alert = std::make_shared<KACustomAlertController>();
  alert->setType(type);
  auto navigation = KACustomNavigationController::withRootViewController(alert);
  navigation->setNavigationBarHidden(true, false);
  using platform::ui::ModalPresentationStyle;
  using platform::ui::ModalTransitionStyle;
  if (platform::ui::Application::shared().device().idiom == platform::ui::UserInterfaceIdiom::pad) {
    navigation->presentAsPadSheet();
    navigation->setModalTransitionStyle(ModalTransitionStyle::crossDissolve);
  } else if (type == KACustomAlertController::kConsentNotice) {
    navigation->setModalPresentationStyle(ModalPresentationStyle::overCurrentContext);
    navigation->setModalTransitionStyle(ModalTransitionStyle::crossDissolve);
  } else {
    navigation->setModalPresentationStyle(ModalPresentationStyle::overFullScreen);
  }
  const std::weak_ptr<KACustomAlertController> weakAlert = alert;
  // Noted before present() so that the question counts as out while the screen is on its way and a
  // second request does not put another over it. noteShown() also compares with the screen noted
  // here.
  consentQuestion_.noteOut(navigation);
  top->present(navigation, true, [this, weakAlert, weakNavigation = std::weak_ptr(navigation)] {
    consentQuestion_.noteShown(weakNavigation.lock());
    const auto shown = weakAlert.lock();
    const auto dialog = shown ? shown->userConsentAlert() : nullptr;
    if (!dialog) return;  // the notice asks nothing
    dialog->setWithEmailHandler([this] { userConsentCompletionHandlerWithID(); });
    dialog->setAnonymousHandler([this] { userConsentCompletionHandlerWithoutID(); });
    dialog->setDonotTrackHandler([this] { userConsentCompletionHandlerDonotTrack(); });
  });
  KACustomHandlerManager::userConsentPresent(true, std::nullopt);
  engine.userConsentPresented(true, std::nullopt);
}

void KAPIIManager::userConsentCompletionHandlerWithID() { applyConsent(kConsentWithIdentity); }

void KAPIIManager::userConsentCompletionHandlerWithoutID() { applyConsent(kConsentAnonymous); }

void KAPIIManager::userConsentCompletionHandlerDonotTrack() { applyConsent(kConsentDoNotTrack); }

// Each answer sets the identity status; only do-not-track also turns tracking and crash reports
// off, so the anonymous answer leaves those two as they were. The question is closed first, so
// nothing called below finds it still open.
void KAPIIManager::applyConsent(std::int32_t choice) {
  consentQuestion_.close();
  auto& engine = KAEngine::getInstance();
  engine.trackWithPII(choice == kConsentWithIdentity);
  if (choice == kConsentDoNotTrack) {
    engine.enableTracking(false);
    engine.setCrashReportStatus(false);
  }
  KACustomHandlerManager::userConsentDismiss(choice);
  engine.userConsentDismissed(choice);
}

// Crash reports.

void KAPIIManager::registerForCrash() {
  auto& kit = KBugSquashKit::listener();
  kit.setBaseUrl(KANetworking::sharedManager().getBaseUrlForUserID(std::nullopt));
  if (!shouldSendPersonalizedData()) {
    kit.setEmailAddress(mam());
    return;
  }
  KACrash::setCrashUserInfo(platform::PropertyValue(platform::PropertyValue::Dictionary{
      {"mam", platform::PropertyValue(KAAESCrypto::sharedManager().getBase64StringFor(mam()))}}));
  kit.setEmailAddress(isUserLoggedIn() ? mam() : "");
}

void KAPIIManager::clearCrashUserInfo() {
  KACrash::setCrashUserInfo(std::nullopt);
  auto& kit = KBugSquashKit::listener();
  kit.setEmailAddress("");
  kit.setBaseUrl(KANetworking::sharedManager().getBaseUrlForUserID(std::nullopt));
}

std::function<void(bool deleteReports)> KAPIIManager::crashAlertCompletion() const {
  std::lock_guard lock(mutex_);
  return crashAlertCompletion_;
}

// The completion is kept until an answer comes, however long the alert has to wait for a screen. A
// later call replaces it, and an alert already out then answers for the newer one.
void KAPIIManager::askPermissionToSendCrashReport(std::function<void(bool deleteReports)> completion) {
  {
    std::lock_guard lock(mutex_);
    crashAlertCompletion_ = std::move(completion);
  }
  crashQuestion_.open();
  // Nothing can show it now: it goes over the next screen that can.
  if (!crashQuestion_.isOut()) putCrashQuestion();
}

void KAPIIManager::putCrashQuestion() {
  const auto presenter = KAnalyticsUIApplication::topPresentedViewController();
  // Returning here leaves the question open, so askOpenQuestionsAgain() can put it later with the
  // completion still held.
  if (!KAnalyticsUIApplication::canPresentFromViewController(presenter)) return;
  const auto& bundle = KABundle::getInstance();
  auto title = bundle.localizedString("kanalytics.crash.alert.title");
  // The 2 is the length of the %@ slot: with an app called Demo, "%@ stopped" becomes "Demo
  // stopped". A text without the slot is used as it is.
  if (const auto slot = title.find("%@"); slot != std::string::npos) title.replace(slot, 2, KASystemInfo::getAppName());
  const auto alert = platform::ui::AlertController::make(title, bundle.localizedString("kanalytics.crash.alert.description"),
                                                         platform::ui::AlertControllerStyle::alert);
  // The four answers: whether the reports go, and the code the host hears.
  struct Answer {
    const char* title;
    bool deleteReports;
    std::int32_t code;
  };
  static constexpr Answer answers[] = {{"kanalytics.crash.alert.option1", false, 0},
                                       {"kanalytics.crash.alert.option2", false, 1},
                                       {"kanalytics.crash.alert.option3", true, 2},
                                       {"kanalytics.crash.alert.option4", true, 3}};
  for (const auto& answer : answers) {
    alert->addAction(platform::ui::AlertAction::make(bundle.localizedString(answer.title),
                                                     platform::ui::AlertActionStyle::standard,
                                                     [this, answer](const platform::ui::AlertAction&) {
                                                       answerCrashQuestion(answer.code, answer.deleteReports);
                                                     }));
  }
  KACustomHandlerManager::crashConsentPresent(true, std::nullopt);
  crashQuestion_.noteOut(alert);
  presenter->present(
      alert, true, [this, weakAlert = std::weak_ptr(alert)] { crashQuestion_.noteShown(weakAlert.lock()); });
}

// The code decides what lasts: 0 keeps the reports and turns crash reporting on, 1 keeps them and
// changes no status, 2 deletes them, and 3 deletes them and stops the question from being asked
// again. The host's handler and the engine are told before the completion runs.
void KAPIIManager::answerCrashQuestion(std::int32_t code, bool deleteReports) {
  crashQuestion_.close();
  std::function<void(bool deleteReports)> completion;
  {
    std::lock_guard lock(mutex_);
    // The swap empties the member, so one answer uses the completion up, and lets it run below
    // without the lock, where it is free to ask again.
    completion.swap(crashAlertCompletion_);
  }
  if (code == 0) KAEngine::getInstance().setCrashReportStatus(true);
  if (code == 3) setCrashReportPermissionStatus(false);
  KACustomHandlerManager::crashConsentDismiss(code);
  KAEngine::getInstance().crashConsentDismissed(code);
  if (completion) completion(deleteReports);
}

// Device registration.

bool KAPIIManager::hasChanged() const {
  // The stored copy is the device information the server last accepted, so a difference lasts
  // until an update is accepted.
  return dictionaryItem(kDeviceInfoItem) != KASystemProperties::deviceInfo();
}

// While a registration is under way, callers join the waiting list and get its result. Otherwise a
// known and unchanged device is answered at once from the store; a device without an id is
// registered, and one whose information changed is updated. Three callers during one request share
// it and get three completions.
void KAPIIManager::registerDevice(DeviceCompletion completion) {
  std::unique_lock lock(mutex_);
  if (registeringDevice_) {
    waitingForDevice_.push_back(std::move(completion));
    return;
  }
  // regDeviceId() builds its item name through getDCInfoForKey(), which locks mutex_ itself, so
  // the lock has to be let go first.
  lock.unlock();
  const auto deviceId = regDeviceId();
  if (deviceId != 0 && !hasChanged()) {
    if (completion) completion(deviceId);
    return;
  }
  lock.lock();
  registeringDevice_ = true;
  waitingForDevice_.push_back(std::move(completion));
  lock.unlock();
  // The information is captured as sent and stored only on success, so a change that happens while
  // the request is out still shows up in hasChanged() later.
  const auto sent = KASystemProperties::deviceInfo();
  auto answer = [this, sent](std::int64_t id) { onMain([this, sent, id] { finishDeviceRegistration(id, sent); }); };
  if (deviceId == 0) {
    KAPIManager::sharedManager().registerDeviceSuccess(std::move(answer));
  } else {
    KAPIManager::sharedManager().updateDeviceInfoSuccess(std::move(answer));
  }
}

void KAPIIManager::finishDeviceRegistration(std::int64_t answer,
                                            const platform::PropertyValue::Dictionary& sent) {
  // A refused registration or update keeps what was stored, and is tried again next time.
  if (answer > 0) {
    setRegDeviceId(answer);
    store().storeSetDictionary(sent, kDeviceInfoItem);
  }
  std::vector<DeviceCompletion> waiting;
  {
    std::lock_guard lock(mutex_);
    // Taking the list and clearing the mark under one lock means that a caller arriving now is
    // either in this list or starts afresh; none is left waiting for an answer that has already
    // come.
    waiting.swap(waitingForDevice_);
    registeringDevice_ = false;
  }
  const auto deviceId = regDeviceId();
  // Runs without the lock, since a completion may call registerDevice() again. The completions get
  // the stored id, which after a refusal is the earlier one or 0.
  for (const auto& completion : waiting) {
    if (completion) completion(deviceId);
  }
}

}  // namespace kanalytics
