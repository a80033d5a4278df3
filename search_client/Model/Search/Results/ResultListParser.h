#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "search_client/Model/Search/Results/SearchResultError.h"
#include "search_client/Model/Search/Results/SearchResultList.h"

namespace searchclient {

// The parse entry every record class shares: builds one record per item, in order; an item that
// cannot be built is left out, listed when it lacked a required key, and told to the host's error
// listener under the service's name. One bad item never stops the list.
class ResultListParser {
 public:
  // `items` is a JSON list of result dictionaries; anything else gives two empty lists.
  template <typename Record>
  static SearchResultList<Record> parse(const nlohmann::json& items, std::string_view serviceName) {
    SearchResultList<Record> list;
    forEachItem(items, serviceName, list.failedResults,
                [&list](const nlohmann::json& item) -> std::optional<SearchResultError> {
                  auto outcome = Record::fromDictionary(item);
                  if (auto* record = std::get_if<std::shared_ptr<Record>>(&outcome)) {
                    list.results.push_back(std::move(*record));
                    return std::nullopt;
                  }
                  return std::get<SearchResultError>(std::move(outcome));
                });
    return list;
  }

 private:
  using BuildItem = std::function<std::optional<SearchResultError>(const nlohmann::json& item)>;

  static void forEachItem(const nlohmann::json& items, std::string_view serviceName,
                          std::vector<FailedSearchResult>& failedResults, const BuildItem& build);
};

}  // namespace searchclient
