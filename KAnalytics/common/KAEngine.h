#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "KAnalytics/common/KANonFatalErrorObject.h"
#include "platform/foundation/Guarded.h"
#include "platform/foundation/PropertyValue.h"

namespace platform {
class Timer;
}

namespace kanalytics {

// The SDK's engine: the flush interval and its timer on the main run loop, and the entry points
// that record events, errors and the user's consent. Every entry point asks at the moment it runs
// whether the current user lets the SDK collect.
class KAEngine {
 public:
  static constexpr std::int64_t kDefaultFlushInterval = 60;
  static constexpr const char* kDefaultGroup = "j_default";

  static KAEngine& sharedInstance();

  std::int64_t kuid() const { return kuid_; }
  void setKuid(std::int64_t value) { kuid_ = value; }

  // 60 to 300 seconds are kept, anything else gives 60; the timer restarts either way.
  void setFlushInterval(std::int64_t seconds);
  std::int64_t flushInterval() const { return flushInterval_; }
  // Both hop to the main queue, the stop first, so the old timer is gone before a new one starts.
  void startFlushTimer();
  void stopFlushTimer();
  // Whether a flush timer is scheduled; main queue only.
  bool hasFlushTimer() const { return timer_ != nullptr; }
  // A timer tick: sends the types holding more than five records.
  void flush();
  void flushAllImmediately();
  void flushAllDataWithLimit(bool withLimit);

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

  // Start-up with the configuration's key, build type and debug mode.
  void initializeWithApiToken(const std::string& apiToken, std::int64_t buildType, std::int64_t debugMode);
  std::string apiToken() const;
  bool enableAutomaticEventTracking() const { return enableAutomaticEventTracking_; }
  void setEnableAutomaticEventTracking(bool value) { enableAutomaticEventTracking_ = value; }

  // The application's life cycle, on the main thread.
  void applicationDidBecomeActive();
  void applicationWillResignActive();
  void appWillTerminate();
  // Archives what is queued and empties the queues, keeping the open session live; a failed
  // archive keeps the queues.
  void didRecieveMemoryWarning();

  static std::string filterString(const std::string& text);
  // Back to a process that never started: no timer, no interval.
  void reset();

 private:
  void trackLifeCycleEvent(const std::string& name);

  std::atomic<std::int64_t> kuid_{0};
  std::atomic<std::int64_t> flushInterval_{0};
  std::atomic<bool> enableAutomaticEventTracking_{false};
  std::atomic<bool> firstActivationDone_{false};
  platform::Guarded<std::string> apiToken_;
  // Made, fired and invalidated on the main queue only.
  std::shared_ptr<platform::Timer> timer_;
};

}  // namespace kanalytics
