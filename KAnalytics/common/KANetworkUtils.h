#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "KAnalytics/common/KAAnyValue.h"
#include "KAnalytics/common/KAGlobalQueue.h"

namespace platform {
class DateFormatter;
}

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

  // The one format of dates in request bodies: "yyyy-MM-dd'T'HH:mm:ss.SSS'Z'" in UTC.
  static const platform::DateFormatter& dateFormatter();
  // NO for none, the empty text, fewer than six characters or a text containing "java".
  static bool isValidDeviceID(const std::optional<std::string>& deviceID);
  // The value in JSON types: dictionary keys that are not texts and objects of other kinds become
  // their descriptions, dates their text in the shared format, addresses their absolute text.
  static nlohmann::json JSONSerializableObjectForObject(const KAAnyValue& value);
  // The JSON text of the coerced value; none when it cannot be written (a number that is not
  // finite, a text that is not UTF-8).
  static std::optional<std::string> JSONSerializeObject(const KAAnyValue& value);
  static std::optional<std::string> JSONSerializeObject(const nlohmann::json& value);
  // The text a value stands for where a text is wanted: a dictionary key, a query parameter.
  static std::string descriptionOf(const KAAnyValue& value);
  // Percent-encoded for the host part of an address.
  static std::string encodeURLParams(const std::string& text);
};

}  // namespace kanalytics
