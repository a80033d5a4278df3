#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "search_client/Model/Search/Results/SearchResult.h"

namespace searchclient {

// One result item of a streamed search kept as the server sent it.
class RawSearchResult : public SearchResult {
 public:
  explicit RawSearchResult(const nlohmann::json& item);

  const nlohmann::json& rawItem() const { return *rawItem_; }

 private:
  std::shared_ptr<const nlohmann::json> rawItem_;
};

}  // namespace searchclient
