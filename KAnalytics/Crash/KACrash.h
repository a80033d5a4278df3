#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/crashreport/CrashCapture.h"
#include "platform/foundation/Guarded.h"
#include "platform/foundation/PropertyValue.h"

namespace platform {
class OperationQueue;
}

namespace kanalytics {

// The SDK's crash facade: it installs capture, sends or deletes the stored reports, and keeps the
// two dictionaries every crash record carries (the host's custom properties in the keychain
// store, the user information in the reporter).
class KACrash {
 public:
  static constexpr const char* kCustomPropertyItem = "kKA_CrashCustomprop";

  using OnCrash = platform::crashreport::CrashCapture::CrashCallback;

  static KACrash& sharedManager();

  // Crashes of the process are captured and go to `url` when sent; the last two have no effect.
  static void installCrashServicesWith(const std::string& url, const std::string& apiToken, const std::string& UUID,
                                       bool shouldReportOnStartCrash, std::int64_t minSessionDuration);
  // With stored reports, sends them all; each accepted one is deleted.
  static void sendPendingReports();
  // Invalid dictionaries (not JSON, or longer than 100000 characters pretty-printed) are ignored.
  static void setCrashCustomProperty(const std::optional<platform::PropertyValue>& properties);
  static void clearCrashCustomProperty();
  static void setCrashUserInfo(const std::optional<platform::PropertyValue>& userInfo);
  static void clearCrashUserInfo();
  // The next send goes there.
  static void updateUrl(const std::string& url);
  // The stored reports a send can take: one cut short or unreadable is not counted.
  static std::size_t reportCount();
  // Removes the stored reports that will never read back; one unreadable for now stays.
  static void deleteIncompleteReports();
  static void deleteAllReports();

  // Handed to the installation at every install; the SDK sets none.
  OnCrash onCrash() const { return onCrash_; }
  void setOnCrash(OnCrash callback) { onCrash_ = callback; }
  // One operation at a time; the uploads run on their sink's queue instead.
  const std::shared_ptr<platform::OperationQueue>& operationQueue() const { return operationQueue_; }
  std::string url() const { return url_.get(); }
  std::string apiToken() const { return apiToken_.get(); }
  std::string UUID() const { return UUID_.get(); }
  // Back to a process that installed nothing, for tests.
  void reset();

 private:
  KACrash();

  std::atomic<OnCrash> onCrash_{nullptr};
  const std::shared_ptr<platform::OperationQueue> operationQueue_;
  platform::Guarded<std::string> url_;
  platform::Guarded<std::string> apiToken_;
  platform::Guarded<std::string> UUID_;
};

}  // namespace kanalytics
