/*
 * Passes queued records to KANetworking for upload and has restored payloads merged into the live
 * queue. The two entry points that read the shared queue hold its record lock from the read to the
 * hand-over, so no record block runs in between.
 */
#include "KAnalytics/common/KAFlush.h"

#include <mutex>

#include "KAnalytics/common/KAFileManager.h"
#include "KAnalytics/common/KANetworking.h"
#include "KAnalytics/common/KASystemProperties.h"

namespace kanalytics {
namespace {

constexpr std::size_t kLimitedFlushMinimum = 6;

}  // namespace

void KAFlush::flush(int type, bool withLimit) {
  const auto queue = KAGlobalQueue::sharedQueue();
  // queue() takes this lock again on the same thread, so it must be re-entrant.
  std::lock_guard lock(queue->recordLock());
  flush(type, queue->queue(type), withLimit);
}

void KAFlush::flush(int type, const KAGlobalQueue::Records& andReferenceArray, bool withLimit) {
  if (andReferenceArray.empty() || (withLimit && andReferenceArray.size() < kLimitedFlushMinimum)) return;
  flush(type, andReferenceArray);
}

void KAFlush::flush(int type, const KAGlobalQueue::Records& andReferenceArray) {
  KANetworking::sharedManager().flush(type, andReferenceArray, KASystemProperties::deviceInfo());
}

void KAFlush::flushOffline(int type) {
  if (KAFileManager::sharedInstance().isAppExtension()) return;
  const auto queue = KAGlobalQueue::sharedQueue();
  std::lock_guard lock(queue->recordLock());
  flushStoredDataFor(type, queue->payloadQueue(type));
}

void KAFlush::flushStoredDataFor(int type, const KAGlobalQueue::Payloads& withReferenceArray) {
  // A refused merge leaves the payloads queued for a later try.
  if (KANetworking::sharedManager().flushHistoricData(type, withReferenceArray)) {
    KAGlobalQueue::sharedQueue()->removeAllDataFromHistoricQueue(type);
  }
}

}  // namespace kanalytics
