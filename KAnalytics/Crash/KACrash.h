#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/foundation/Guarded.h"
#include "platform/foundation/PropertyValue.h"

namespace kanalytics {

// The SDK's crash facade: it installs capture, sends or deletes the stored reports, and keeps the
// two dictionaries every crash record carries (the host's custom properties in the keychain
// store, the user information in the reporter).
class KACrash {
 public:
  static constexpr const char* kCustomPropertyItem = "kKA_CrashCustomprop";

  static KACrash& sharedManager();

  static void installCrashServicesWith(const std::string& url, const std::string& apiToken, const std::string& UUID);
  // With stored reports, sends them all; each accepted one is deleted.
  static void sendPendingReports();
  // Invalid dictionaries (not JSON, or longer than 100000 characters pretty-printed) are ignored.
  static void setCrashCustomProperty(const std::optional<platform::PropertyValue>& properties);
  static void clearCrashCustomProperty();
  static void setCrashUserInfo(const std::optional<platform::PropertyValue>& userInfo);
  static void clearCrashUserInfo();
  // The next send goes there.
  static void updateUrl(const std::string& url);
  static std::size_t reportCount();
  static void deleteAllReports();

  std::string url() const { return url_.get(); }
  std::string apiToken() const { return apiToken_.get(); }
  std::string UUID() const { return UUID_.get(); }
  // Back to a process that installed nothing, for tests.
  void reset();

 private:
  platform::Guarded<std::string> url_;
  platform::Guarded<std::string> apiToken_;
  platform::Guarded<std::string> UUID_;
};

}  // namespace kanalytics
