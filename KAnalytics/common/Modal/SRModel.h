#pragma once

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "KAnalytics/common/Modal/SRCriterion.h"
#include "platform/foundation/Error.h"

namespace kanalytics {

// The store-review rule book: the criteria the server sends, in the order they are tried.
class SRModel {
 public:
  static constexpr const char* kErrorDomain = "JSONSerialization";
  static constexpr const char* kReaderErrorDomain = "JSONReader";

  static std::optional<SRModel> fromData(const std::string& data, std::optional<platform::Error>& error);
  static std::optional<SRModel> fromJSON(const std::string& json, std::optional<platform::Error>& error);
  std::optional<std::string> toData(std::optional<platform::Error>& error) const;
  std::optional<std::string> toJSON(std::optional<platform::Error>& error) const;

  // Raises SRConversionFailure, as every record does.
  static SRModel fromJSONDictionary(const nlohmann::json& dictionary);
  nlohmann::json JSONDictionary() const;
  static const std::map<std::string, std::string>& properties();

  std::optional<std::vector<SRCriterion>> criteria;
};

// JSON bytes (a top-level fragment passes the reader) to a rule book; on failure none and `error`
// set: the reader's own error for text that is not JSON, else "JSONSerialization" -1 with the
// failure under "exception".
std::optional<SRModel> SRModelFromData(const std::string& data, std::optional<platform::Error>& error);
// Texts are UTF-8 throughout, so the text is its own bytes.
std::optional<SRModel> SRModelFromJSON(const std::string& json, std::optional<platform::Error>& error);
// Compact JSON; none with the "JSONSerialization" error when a record cannot be written.
std::optional<std::string> SRModelToData(const SRModel& model, std::optional<platform::Error>& error);
std::optional<std::string> SRModelToJSON(const SRModel& model, std::optional<platform::Error>& error);

}  // namespace kanalytics
