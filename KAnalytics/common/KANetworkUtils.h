#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "KAnalytics/common/KAGlobalQueue.h"

namespace kanalytics {

// The API types of the analytics server and the helpers its client batches records with.
class KANetworkUtils {
 public:
  static constexpr std::size_t kBatchSize = 50;
  static constexpr std::size_t kMaxBatchesPerFlush = 10;

  // The operation word of an API type, or absent.
  static std::optional<std::string> convertURLEnumToString(int type);
  // The batch body key of a record type, or absent.
  static std::optional<std::string> keyNameForType(int type);
  // Payloads in order, each joining the group whose first payload has equal device information.
  static std::vector<KAGlobalQueue::Payloads> groupBasedOnDeviceInfo(const KAGlobalQueue::Payloads& payloads);
  static void setSyncStatusForArray(const KAGlobalQueue::Records& records, bool status);
  // Consecutive batches of the size, at most ten; what lies beyond waits.
  static std::vector<KAGlobalQueue::Records> splitArrayToBatches(const KAGlobalQueue::Records& records,
                                                                 std::size_t batchSize);
};

}  // namespace kanalytics
