#pragma once

#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "search_client/Search/SearchReplyParser.h"

namespace searchclienttest {

// Stands where the client's reply parser stands and writes down every reply it is handed; answers
// with what the test scripted.
class RecordingReplyParser final : public searchclient::SearchReplyParser {
 public:
  struct Handed {
    std::string query;  // the search text, or the service of a streamed block
    nlohmann::json reply;
  };

  SearchResultsOutcome searchResultsFromResponse(const std::string& searchString,
                                                 const nlohmann::json& results) const override;
  ServiceBlock streamedServiceResults(const std::string& serviceName,
                                      const nlohmann::json& block) const override;

  std::vector<Handed> handed() const;

  // When set, every search reply fails on this service's block.
  std::optional<std::string> malformedService;
  // What every streamed block parses into.
  ServiceBlock streamedBlock;

 private:
  mutable std::mutex mutex_;
  mutable std::vector<Handed> handed_;
};

}  // namespace searchclienttest
