#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace searchclient {
class SearchResult;
class SearchResultsMetaData;
}  // namespace searchclient

namespace searchclienttest {

// What the screens would read of a record or metadata object, as JSON keyed by getter (or field)
// name: absent values are null, enumerations their raw values. "class" names the metadata class.
// An optional value as the views show it: null when absent.
template <typename Value>
nlohmann::json opt(const std::optional<Value>& value) {
  return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

class RecordViews {
 public:
  // The record must be of the class the service key parses into.
  static nlohmann::json of(const std::string& serviceKey, const searchclient::SearchResult& record);
  static nlohmann::json ofMetaData(const searchclient::SearchResultsMetaData& metaData);
};

}  // namespace searchclienttest
