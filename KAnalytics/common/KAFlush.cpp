#include "KAnalytics/common/KAFlush.h"

#include <mutex>

#include "KAnalytics/common/KAFileManager.h"
#include "KAnalytics/common/KAGlobalQueue.h"

namespace kanalytics {
namespace {

// Records of payloads with equal device information go together, groups in order of first
// appearance.
KAGlobalQueue::Records recordsGroupedByDeviceInfo(const KAGlobalQueue::Payloads& payloads) {
  std::vector<std::pair<platform::PropertyValue::Dictionary, KAGlobalQueue::Records>> groups;
  for (const auto& payload : payloads) {
    auto group = std::ranges::find_if(groups, [&](const auto& entry) { return entry.first == payload->deviceInfo(); });
    if (group == groups.end()) group = groups.insert(groups.end(), {payload->deviceInfo(), {}});
    group->second.insert(group->second.end(), payload->payloadObjectsArray().begin(),
                         payload->payloadObjectsArray().end());
  }
  KAGlobalQueue::Records records;
  for (const auto& [deviceInfo, grouped] : groups) records.insert(records.end(), grouped.begin(), grouped.end());
  return records;
}

}  // namespace

void KAFlush::flushOffline(int type) {
  if (KAFileManager::sharedInstance().isAppExtension()) return;
  const auto queue = KAGlobalQueue::sharedQueue();
  std::lock_guard lock(queue->recordLock());
  const auto records = recordsGroupedByDeviceInfo(queue->payloadQueue(type));
  if (records.empty()) return;
  queue->appendToQueue(records, type);
  queue->removeAllDataFromHistoricQueue(type);
}

}  // namespace kanalytics
