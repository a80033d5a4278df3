#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kanalytics {

// The failure a rule-book record raises while it is read or written; the converters turn it into
// their "JSONSerialization" error.
class SRConversionFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The reading and writing steps every rule-book record shares. Key tables map a JSON key to the
// record's field name.
class SRJSONReading {
 public:
  using KeyTable = std::map<std::string, std::string>;

  // Raises unless `object` is a JSON object whose keys all stand in the table; with
  // `ignoreUnknown`, keys outside the table are passed over instead.
  static void checkKeys(const nlohmann::json& object, const KeyTable& properties, bool ignoreUnknown);
  // 0 when absent; a null or a non-number raises.
  static std::int64_t integer(const nlohmann::json& object, const std::string& key);
  // Absent when absent or null (as the writer gives an absent text); anything but a text raises.
  static std::optional<std::string> text(const nlohmann::json& object, const std::string& key);
  // Each element of a JSON list through `convert`, in order; absent when absent. A value that is
  // not a list raises.
  template <typename Record>
  static std::optional<std::vector<Record>> map(const nlohmann::json& object, const std::string& key,
                                                const std::function<Record(const nlohmann::json&)>& convert);

  // The writing side: a missing nested list or record cannot be written.
  template <typename Record>
  static nlohmann::json listJSON(const std::optional<std::vector<Record>>& records, const std::string& key);
  static nlohmann::json textJSON(const std::optional<std::string>& value);

 private:
  static const nlohmann::json* listAt(const nlohmann::json& object, const std::string& key);
  static nlohmann::json emptyList();
  static void append(nlohmann::json& list, nlohmann::json element);
};

}  // namespace kanalytics

#include "KAnalytics/common/Modal/SRJSONReading.inl"
