/*
 * Prepares data for upload: it maps type numbers to words and key names, groups payloads by device
 * info, cuts records into batches and turns values into JSON text. A value first goes through
 * JSONSerializableObjectForObject, which leaves nothing but JSON types, and JSONSerializeObject
 * then writes the text. That conversion and descriptionOf call each other, because a dictionary
 * key that is not a string needs a text form. The functions work on what they are passed and take
 * no record lock.
 */
#include "KAnalytics/common/KANetworkUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/foundation/CharacterSet.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/JSONText.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/UTF16.h"

namespace kanalytics {
namespace {

constexpr std::size_t kMinDeviceIdLength = 6;

std::int64_t millisecondsOf(const KAAnyValue::Date& date) {
  // Rounded, not cut: 1.005 * 1000 comes out just below 1005 in a double, and a plain cast would
  // give 1004.
  return static_cast<std::int64_t>(std::llround(date.secondsSince1970 * 1000));
}

std::string numberText(double value) {
  // to_chars writes the shortest text that reads back as the same double, at most 24 characters,
  // and adds no terminator, hence the pointer pair below.
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return {text, end};
}

bool holdsOnlyFiniteNumbers(const nlohmann::json& value) {
  // An explicit stack replaces recursion, so deeply nested values cannot exhaust the call stack.
  std::vector<const nlohmann::json*> pending{&value};
  while (!pending.empty()) {
    const auto* current = pending.back();
    pending.pop_back();
    if (current->is_number_float() && !std::isfinite(current->get<double>())) return false;
    if (current->is_structured()) {
      for (const auto& element : *current) pending.push_back(&element);
    }
  }
  return true;
}

}  // namespace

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

// Covers the five record types only; a request type such as 1341 has a word above but no key name.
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
    // A group is created with its first payload, so front() is valid, and comparing with that one
    // member is enough. Groups keep the order of first appearance: device infos A, B, A give the
    // first and third payload together, then the second.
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
  // With 25 records and a batchSize of 10 the ranges are 0-10, 10-20 and 20-25, as far as the
  // batch limit allows; records beyond the limit are in no batch. batchSize must be above zero for
  // start to advance.
  for (std::size_t start = 0; start < records.size() && batches.size() < kMaxBatchesPerFlush;
       start += batchSize) {
    const auto end = std::min(records.size(), start + batchSize);
    batches.emplace_back(records.begin() + static_cast<std::ptrdiff_t>(start),
                         records.begin() + static_cast<std::ptrdiff_t>(end));
  }
  return batches;
}

const platform::DateFormatter& KANetworkUtils::dateFormatter() {
  // Built once, on first use. The fixed locale keeps the user's regional settings out of the text,
  // and the UTC zone makes the literal Z true.
  static const platform::DateFormatter formatter("yyyy-MM-dd'T'HH:mm:ss.SSS'Z'", "en_US_POSIX", "UTC");
  return formatter;
}

bool KANetworkUtils::isValidDeviceID(const std::optional<std::string>& deviceID) {
  // Length is counted in UTF-16 units, so a character outside the basic plane counts as two. The
  // search is case-sensitive.
  return deviceID && platform::UTF16::length(*deviceID) >= kMinDeviceIdLength &&
         deviceID->find("java") == std::string::npos;
}

nlohmann::json KANetworkUtils::JSONSerializableObjectForObject(const KAAnyValue& value) {
  return std::visit(
      [](const auto& held) -> nlohmann::json {
        using Held = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<Held, std::monostate>) {
          return nullptr;
        } else if constexpr (std::is_same_v<Held, bool> || std::is_same_v<Held, std::int64_t> ||
                             std::is_same_v<Held, double> || std::is_same_v<Held, std::string>) {
          return held;
        } else if constexpr (std::is_same_v<Held, KAAnyValue::Date>) {
          return dateFormatter().string(millisecondsOf(held));
        } else if constexpr (std::is_same_v<Held, KAAnyValue::URL>) {
          return held.absoluteString;
        } else if constexpr (std::is_same_v<Held, KAAnyValue::Other>) {
          return held.description;
        } else if constexpr (std::is_same_v<Held, KAAnyValue::Array>) {
          auto array = nlohmann::json::array();
          for (const auto& element : held) array.push_back(JSONSerializableObjectForObject(element));
          return array;
        } else {
          auto object = nlohmann::json::object();
          for (const auto& [key, element] : held) {
            const auto* text = std::get_if<std::string>(&key.storage());
            // Keys can meet after conversion: true and "1" both become "1", and the element
            // visited last stays.
            object[text ? *text : descriptionOf(key)] = JSONSerializableObjectForObject(element);
          }
          return object;
        }
      },
      value.storage());
}

std::optional<std::string> KANetworkUtils::JSONSerializeObject(const KAAnyValue& value) {
  return JSONSerializeObject(JSONSerializableObjectForObject(value));
}

std::optional<std::string> KANetworkUtils::JSONSerializeObject(const nlohmann::json& value) {
  // Checked beforehand because dump would write NaN or infinity as null without reporting it.
  if (!holdsOnlyFiniteNumbers(value)) return std::nullopt;
  try {
    // Throws on a string that is not valid UTF-8, which the caller sees as an absent result.
    return value.dump();
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
}

std::string KANetworkUtils::descriptionOf(const KAAnyValue& value) {
  const auto json = JSONSerializableObjectForObject(value);
  // A string is returned bare, without the quotes and escapes JSON text would add; dates and URLs
  // arrive here as strings too.
  if (json.is_string()) return json.get<std::string>();
  if (json.is_null()) return "<null>";
  if (json.is_boolean()) return json.get<bool>() ? "1" : "0";
  if (json.is_number_float()) return numberText(json.get<double>());
  return platform::JSONText::of(json);
}

std::string KANetworkUtils::encodeURLParams(const std::string& text) {
  // Characters not allowed in a URL host are escaped: a space becomes %20 and a slash %2F.
  return platform::PercentEncoding::encode(text, platform::CharacterSet::urlHostAllowed());
}

}  // namespace kanalytics
