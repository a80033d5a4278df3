#include "KAnalytics/common/KAFlush.h"

#include <mutex>

#include "KAnalytics/common/KAFileManager.h"
#include "KAnalytics/common/KAGlobalQueue.h"
#include "KAnalytics/common/KANetworking.h"
#include "KAnalytics/common/KASystemProperties.h"

namespace kanalytics {
namespace {

constexpr std::size_t kLimitedFlushMinimum = 6;

}  // namespace

void KAFlush::flush(int type, bool withLimit) {
  const auto queue = KAGlobalQueue::sharedQueue();
  std::lock_guard lock(queue->recordLock());
  const auto records = queue->queue(type);
  if (records.empty() || (withLimit && records.size() < kLimitedFlushMinimum)) return;
  KANetworking::sharedManager().flush(type, records, KASystemProperties::deviceInfo());
}

void KAFlush::flushOffline(int type) {
  if (KAFileManager::sharedInstance().isAppExtension()) return;
  const auto queue = KAGlobalQueue::sharedQueue();
  std::lock_guard lock(queue->recordLock());
  if (KANetworking::sharedManager().flushHistoricData(type, queue->payloadQueue(type))) {
    queue->removeAllDataFromHistoricQueue(type);
  }
}

}  // namespace kanalytics
