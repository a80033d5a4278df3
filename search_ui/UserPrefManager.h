#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "search_client/Model/WidgetData/VaultoEdition.h"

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
  // Forgets, for every user, that the widget data and the contacts were downloaded: for a store
  // that lost them, so that the next start downloads them again.
  static void forgetCompletedDownloadsOfEveryUser();

  // The services the host enabled at the user's last start; absent before the first. A list of at
  // most one entry starts a forced widget download unless one runs.
  static std::optional<std::vector<std::string>> getAppSupportedServiceListForUser(
      std::int64_t currentUserKuid);
  static void setAppSupportedServiceListForUser(const std::vector<std::string>& services,
                                                std::int64_t currentUserKuid);

  // The user's services in tab order; absent before the first download. A list of at most one entry
  // starts a forced widget download unless one runs.
  static std::optional<std::vector<std::string>> getOrderedServiceListForUser(std::int64_t currentUserKuid);
  // The same list without ever starting a download: for the download's own reply, which must not
  // start the next one.
  static std::optional<std::vector<std::string>> storedOrderedServiceListForUser(std::int64_t currentUserKuid);
  static void setOrderedServiceListForUser(const std::vector<std::string>& services, std::int64_t currentUserKuid);
  // The ordered services other than "all"; empty when there are none.
  static std::vector<std::string> getUserServiceList(std::int64_t currentUserKuid);
  // The services the user took out of the order; never starts a download.
  static std::optional<std::vector<std::string>> getRemovedServiceListForUser(std::int64_t currentUserKuid);
  static void setRemovedServiceListForUser(const std::vector<std::string>& services, std::int64_t currentUserKuid);
  // Written by each download; nothing in the framework reads it.
  static void setUserAccessableServiceList(const std::vector<std::string>& services, std::int64_t currentUserKuid);
  // The stored default when it is still one of the ordered services, else "all".
  static std::string getDefaultServiceForUser(std::int64_t currentUserKuid);
  // The default as stored, listed or not; absent when none is stored.
  static std::optional<std::string> storedDefaultServiceForUser(std::int64_t currentUserKuid);
  static void setDefaultServiceForUser(const std::string& serviceName, std::int64_t currentUserKuid);

  // True until set.
  static bool isResultHighlightingEnabled(std::int64_t currentUserKuid);
  static void setResultHighlightingEnabled(bool isEnabled, std::int64_t currentUserKuid);
  static bool isPullToRefreshEnabled(std::int64_t currentUserKuid);
  static void setPullToRefreshEnabled(bool isEnabled, std::int64_t currentUserKuid);
  // Written by the widget download; nothing reads it.
  static void setWidgetForceSync(bool status, std::int64_t currentUserKuid);
  // Absent for any stored text but "0" and "1".
  static std::optional<searchclient::VaultoEdition> getVaultoEdition(std::int64_t currentUserKuid);
  static void set(searchclient::VaultoEdition vaultoEdition, std::int64_t currentUserKuid);

  // False until set; a false answer is written back. The store is opened first, so that a damaged
  // file it sets aside has taken both flags with it before they are read.
  static bool isWidgetDataDownloadCompleted(std::int64_t currentUserKuid);
  static void setWidgetDataDownloadCompleted(std::int64_t currentUserKuid);
  static bool isContactsDataSyncCompleted(std::int64_t currentUserKuid);
  static void setContactsDataSyncCompleted(std::int64_t currentUserKuid);
  // Nothing ever stores true here: the process-wide flag of the downloader is what guards downloads.
  static bool isWidgetDataSyncInProgress(std::int64_t currentUserKuid);
  // Milliseconds since 1970; 0 when never synced.
  static std::int64_t lastWidgetDataSyncTime(std::int64_t currentUserKuid);
  static void setLastWidgetDataSyncTime(std::int64_t syncTime, std::int64_t currentUserKuid);
  static std::int64_t lastContactsSyncTime(std::int64_t currentUserKuid);
  static void setLastContactsSyncTime(std::int64_t syncTime, std::int64_t currentUserKuid);
};

}  // namespace searchkit
