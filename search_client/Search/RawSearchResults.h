#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "search_client/Model/Search/Results/SearchResults.h"

namespace searchclient {

// A search reply's "results" object kept as the server sent it.
class RawSearchResults : public SearchResults {
 public:
  RawSearchResults(std::string query, const nlohmann::json& results);

  const nlohmann::json& rawResults() const { return *rawResults_; }

 private:
  std::shared_ptr<const nlohmann::json> rawResults_;
};

}  // namespace searchclient
