#pragma once

#include <atomic>

namespace searchkit {

// Fills the store with the user's widget data and contacts from the search server. Its flags are
// process-wide: one download of each kind runs at a time, whoever starts it.
class WidgetDataDownloader {
 public:
  static inline std::atomic<bool> IsWidgetSyncInProgress = false;
  // Set by the host to make the next due check answer due.
  static inline std::atomic<bool> IsForceWidgetSync = false;
  static inline std::atomic<bool> IsContactSyncInProgress = false;
  static inline std::atomic<bool> ShouldReplaceChatServiceName = false;

  // Due only when a forced sync is pending; asking clears it.
  static bool shouldFetchWidget();

  // Starts a widget-data download when forced or due; the download itself is still to come, so a
  // started one stays in progress.
  void fetchWidgetData(bool forceSync);
  // The same for the contacts.
  void startContactSync(bool forceSync);

  // Every flag down, for the sign-out clearing and for tests.
  static void resetFlags();
};

}  // namespace searchkit
