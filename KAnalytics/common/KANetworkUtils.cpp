#include "KAnalytics/common/KANetworkUtils.h"

#include <algorithm>
#include <map>

namespace kanalytics {

std::optional<std::string> KANetworkUtils::convertURLEnumToString(int type) {
  static const std::map<int, std::string> words = {
      {1337, "addscreens"},    {1338, "addevents"},
      {1339, "addsessions"},   {1340, "addapis"},
      {1341, "reguser"},       {1347, "addiosnonfatal"},
      {1348, "getupdateinfo"}, {1349, "appupdatestat"},
      {1350, "unreguser"},     {1351, "regdevice"},
      {1352, "updatedevice"},  {1353, "setoptinoptout"},
      {1354, "trackoff"},      {1355, "rateus/new/popup/action"},
      {1356, "mapdcdeviceid"}, {1357, "rateus/getorcriteria"},
      {1358, "apiconfig/get"}, {1359, "remoteconfig/getapi"},
  };
  const auto found = words.find(type);
  if (found == words.end()) return std::nullopt;
  return found->second;
}

std::optional<std::string> KANetworkUtils::keyNameForType(int type) {
  switch (type) {
    case kKAScreens:
      return "screenviews";
    case kKAEvents:
      return "events";
    case kKASessions:
      return "sessions";
    case kKARequests:
      return "apis";
    case kKANonFatal:
      return "nonfatal";
    default:
      return std::nullopt;
  }
}

std::vector<KAGlobalQueue::Payloads> KANetworkUtils::groupBasedOnDeviceInfo(
    const KAGlobalQueue::Payloads& payloads) {
  std::vector<KAGlobalQueue::Payloads> groups;
  for (const auto& payload : payloads) {
    auto group = std::ranges::find_if(
        groups, [&](const auto& members) { return members.front()->deviceInfo() == payload->deviceInfo(); });
    if (group == groups.end()) {
      groups.push_back({payload});
    } else {
      group->push_back(payload);
    }
  }
  return groups;
}

void KANetworkUtils::setSyncStatusForArray(const KAGlobalQueue::Records& records, bool status) {
  for (const auto& record : records) record->setIsSyncing(status);
}

std::vector<KAGlobalQueue::Records> KANetworkUtils::splitArrayToBatches(const KAGlobalQueue::Records& records,
                                                                        std::size_t batchSize) {
  std::vector<KAGlobalQueue::Records> batches;
  for (std::size_t start = 0; start < records.size() && batches.size() < kMaxBatchesPerFlush;
       start += batchSize) {
    const auto end = std::min(records.size(), start + batchSize);
    batches.emplace_back(records.begin() + static_cast<std::ptrdiff_t>(start),
                         records.begin() + static_cast<std::ptrdiff_t>(end));
  }
  return batches;
}

}  // namespace kanalytics
