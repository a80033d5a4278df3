#include "search_ui/WidgetData/WidgetDataDownloader.h"

namespace searchkit {

bool WidgetDataDownloader::shouldFetchWidget() { return IsForceWidgetSync.exchange(false); }

void WidgetDataDownloader::fetchWidgetData(bool forceSync) {
  if (IsWidgetSyncInProgress) return;
  if (forceSync || shouldFetchWidget()) IsWidgetSyncInProgress = true;
}

void WidgetDataDownloader::startContactSync(bool forceSync) {
  if (IsContactSyncInProgress) return;
  if (forceSync) IsContactSyncInProgress = true;
}

void WidgetDataDownloader::resetFlags() {
  IsWidgetSyncInProgress = false;
  IsForceWidgetSync = false;
  IsContactSyncInProgress = false;
  ShouldReplaceChatServiceName = false;
}

}  // namespace searchkit
