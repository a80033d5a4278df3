#pragma once

#include <nlohmann/json.hpp>

namespace kanalytics {

template <typename Record>
std::optional<std::vector<Record>> SRJSONReading::map(const nlohmann::json& object, const std::string& key,
                                                      const std::function<Record(const nlohmann::json&)>& convert) {
  const auto* list = listAt(object, key);
  if (!list) return std::nullopt;
  std::vector<Record> records;
  for (const auto& element : *list) records.push_back(convert(element));
  return records;
}

template <typename Record>
nlohmann::json SRJSONReading::listJSON(const std::optional<std::vector<Record>>& records, const std::string& key) {
  if (!records) throw SRConversionFailure("no \"" + key + "\" list to write");
  auto list = emptyList();
  for (const auto& record : *records) append(list, record.JSONDictionary());
  return list;
}

}  // namespace kanalytics
