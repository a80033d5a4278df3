#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "KAnalytics/common/KAOpenQuestion.h"
#include "platform/foundation/PropertyValue.h"

namespace kanalytics {

// The identity and consent store: who the current user is, the directory each user's records are
// archived under, and per directory the user's tracking, crash and personal-data statuses. Every
// value lives in the SDK keychain store; the two flags are caches recomputed on each status write.
// The host reaches it on the main thread; server answers that change it are moved there first.
class KAPIIManager {
 public:
  static constexpr const char* kDefaultUser = "default";
  static constexpr const char* kDefaultDc = "com";
  // The device information last registered with the server, in the keychain store.
  static constexpr const char* kDeviceInfoItem = "kKA_DeviceInfo";

  // The consent dialog's answers, also the result codes handed to the host.
  static constexpr std::int32_t kConsentWithIdentity = 1;
  static constexpr std::int32_t kConsentAnonymous = 0;
  static constexpr std::int32_t kConsentDoNotTrack = -2;
  // Why the consent dialog was not shown.
  static constexpr const char* kConsentErrorDomain = "KAnalytics_ConsentError";
  static constexpr std::int64_t kConsentNotPresentable = 70;
  using DeviceCompletion = std::function<void(std::int64_t deviceId)>;

  static KAPIIManager& getInstance();

  void initializer();

  std::string mam() const;
  void setMam(const std::string& value);
  std::string mamKey() const;
  void setMamKey(const std::string& value);
  // The stored data centre, or the empty text.
  std::string dc() const;
  void setDc(const std::optional<std::string>& value);
  std::int64_t kauid() const;
  void setKauid(std::int64_t value);
  // The device id the analytics server gave for the current user's host; 0 when none.
  std::int64_t regDeviceId() const;
  void setRegDeviceId(std::int64_t value);
  // The "mam" request header: the current user id, or empty for nobody.
  std::string getMamForRequest() const;
  bool isUserLoggedIn() const;

  // A user id's key: "default", or the id and a data centre (the stored one when none is given).
  std::string userKeyFor(const std::string& userID, const std::optional<std::string>& dc = std::nullopt) const;
  // The current user's directory id, 0 when none.
  std::int64_t getCurrentMamId() const;
  platform::PropertyValue::Dictionary mamInfo() const;
  // Directory id text to tracking, crash and personal-data status, and to analytics host.
  platform::PropertyValue::Dictionary mamTrackingInfo() const;
  platform::PropertyValue::Dictionary mamCrashInfo() const;
  platform::PropertyValue::Dictionary mamPIIInfo() const;
  platform::PropertyValue::Dictionary mamDCInfo() const;
  void regMamInfoForKey(const std::string& userID);
  void checkDirExistanceFor(const std::string& userID);
  // Moves a user key's statuses, host and archive directory to a new directory id.
  void updateMamInfoWithObject(std::int64_t newId, const std::string& userKey);

  void setDCInfoForKey(const std::string& key, const std::string& host);
  // The analytics host: the configured one, else the default; the key is not consulted.
  std::string getDCInfoForKey(const std::string& key) const;
  // The host recorded for a directory id, none before its base domain was first given.
  std::optional<std::string> storedDCInfoForKey(const std::string& key) const;
  // Asks the server to map this device to a data centre (its label as the server wants it).
  void mapDCFordevice(const std::string& label, std::function<void(std::int64_t id)> completion) const;
  void setServerURL(std::string host);

  void setTrackingStatus(std::int64_t status);
  void setCrashStatus(std::int64_t status);
  void setSendPersonalizedData(std::int64_t status);
  void setTrackingStatusForKey(const std::string& key, std::int64_t status);
  void setCrashStatusForKey(const std::string& key, std::int64_t status);
  void setPIIInfoForKey(const std::string& key, std::int64_t status);
  std::int64_t getTrackingInfoForKey(const std::string& key) const;
  std::int64_t getCrashInfoForKey(const std::string& key) const;
  std::int64_t getPIIInfoForKey(const std::string& key) const;
  std::int64_t getTrackingStatusForCurrentUser() const;
  std::int64_t getCrashStatusForCurrentUser() const;
  std::int64_t getPIIStatusForCurrentUser() const;
  void updateShouldCollectDataForCurrentUser();
  void updateShouldSendCrashForCurrentUser();
  bool shouldCollectData() const { return shouldCollectData_; }
  bool shouldSendCrashData() const { return shouldSendCrashData_; }
  bool shouldSendCrashReport() const { return shouldSendCrashData(); }
  bool shouldSendPersonalizedData() const { return getPIIStatusForCurrentUser() == 1; }
  // -1 when the user was never seen or never answered.
  std::int64_t getPrivacyStatusForUser(const std::string& userID,
                                       const std::optional<std::string>& dc = std::nullopt) const;
  void setCrashReportPermissionStatus(bool ask);
  bool shouldAskPermissionForCrashReport() const;

  // Option 0 shares with identity, 1 anonymously, anything else tracks nothing.
  void trackLogIn(const std::string& userID, bool askConsent, std::int64_t option);
  void setCurrentUser(const std::string& userID, bool askConsent, std::int64_t option);
  void trackLogOut(const std::string& userID, const std::optional<std::string>& dc);
  void trackLogOut();
  void resetData();
  void saveData();
  void registerIfCurrentUserIsNotRegistered();
  // Shows the consent dialog over the top-most screen when the current user never answered.
  void requestForPIIAuthorization();
  // The consent and crash questions asked but not answered that are no longer on screen, or never
  // were, go over the top-most screen when it can show one: the next chance after each was asked.
  void askOpenQuestionsAgain();
  bool hasOpenQuestion() const { return consentQuestion_.isOpen() || crashQuestion_.isOpen(); }
  // The dialog's three answers, for the user current when one is chosen.
  void userConsentCompletionHandlerWithID();
  void userConsentCompletionHandlerWithoutID();
  void userConsentCompletionHandlerDonotTrack();
  // The crash-report question, as an alert over the top-most screen; the completion hears YES to
  // delete the stored reports and NO to send them, and waits while no answer came.
  void askPermissionToSendCrashReport(std::function<void(bool deleteReports)> completion);
  // The completion of the crash question asked; none once it is answered.
  std::function<void(bool deleteReports)> crashAlertCompletion() const;
  // Crash records carry the encrypted user value while the user shares personal data.
  void registerForCrash();
  void clearCrashUserInfo();

  // One registration at a time: a caller arriving meanwhile waits for its answer.
  void registerDevice(DeviceCompletion completion);
  bool hasChanged() const;

  // Back to a process that never started, for a new process in tests.
  void reset();

 private:
  void switchToUser(const std::string& userID, const std::string& key, bool askConsent, std::int64_t option);
  void registerUser(const std::string& userID);
  void finishUserRegistration(const std::string& key, std::int64_t kauid);
  void finishDeviceRegistration(std::int64_t answer, const platform::PropertyValue::Dictionary& sent);
  void unregister(const std::string& userID, std::int64_t kauid) const;
  // The dialog when the current user never answered and none is out already.
  void askConsentIfUnanswered();
  void presentConsentDialog();
  void applyConsent(std::int32_t choice);
  void putCrashQuestion();
  void answerCrashQuestion(std::int32_t code, bool deleteReports);
  std::string currentKeyText() const;
  std::string deviceIdItem() const;

  std::atomic<bool> shouldCollectData_{true};
  std::atomic<bool> shouldSendCrashData_{true};
  mutable std::mutex mutex_;
  std::string serverURL_;
  bool registeringDevice_ = false;
  std::vector<DeviceCompletion> waitingForDevice_;
  std::function<void(bool deleteReports)> crashAlertCompletion_;
  // Main thread only, as the screens they stand on.
  KAOpenQuestion consentQuestion_;
  KAOpenQuestion crashQuestion_;
};

}  // namespace kanalytics
