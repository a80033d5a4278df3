#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace searchkit {

// The framework's per-user settings in the app's standard user defaults, each under a key made of
// a fixed prefix and the digest of the user id, so that several users' settings coexist.
class UserPrefManager {
 public:
  // The prefixes the sign-out clearing removes for a user, in order.
  static const std::vector<std::string>& allKeys();
  // A prefix's key for the user: the prefix, then the digest of the decimal id.
  static std::string preferenceKey(const std::string& prefix, std::int64_t currentUserKuid);
  // Forgets the user's last widget sync and the contacts' sync status; the widget download stays
  // complete.
  static void clearDataSyncStatus(std::int64_t currentUserKuid);

  // The services the host enabled at the user's last start; absent before the first.
  static std::optional<std::vector<std::string>> getAppSupportedServiceListForUser(
      std::int64_t currentUserKuid);
  static void setAppSupportedServiceListForUser(const std::vector<std::string>& services,
                                                std::int64_t currentUserKuid);

  // The user's services in tab order; absent before the first download.
  static std::optional<std::vector<std::string>> getOrderedServiceListForUser(std::int64_t currentUserKuid);
  static void setOrderedServiceListForUser(const std::vector<std::string>& services, std::int64_t currentUserKuid);
  // The stored default when it is still one of the ordered services, else "all".
  static std::string getDefaultServiceForUser(std::int64_t currentUserKuid);
  static void setDefaultServiceForUser(const std::string& serviceName, std::int64_t currentUserKuid);

  // True until set.
  static bool isResultHighlightingEnabled(std::int64_t currentUserKuid);
  static void setResultHighlightingEnabled(bool isEnabled, std::int64_t currentUserKuid);

  // False until set; a false answer is written back.
  static bool isWidgetDataDownloadCompleted(std::int64_t currentUserKuid);
  static void setWidgetDataDownloadCompleted(std::int64_t currentUserKuid);
  // Nothing ever stores true here: the process-wide flag of the downloader is what guards downloads.
  static bool isWidgetDataSyncInProgress(std::int64_t currentUserKuid);
  // Milliseconds since 1970; 0 when never synced.
  static std::int64_t lastWidgetDataSyncTime(std::int64_t currentUserKuid);
  static void setLastWidgetDataSyncTime(std::int64_t syncTime, std::int64_t currentUserKuid);
  static std::int64_t lastContactsSyncTime(std::int64_t currentUserKuid);
  static void setLastContactsSyncTime(std::int64_t syncTime, std::int64_t currentUserKuid);
};

}  // namespace searchkit
