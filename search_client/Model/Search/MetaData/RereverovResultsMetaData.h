#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "search_client/Model/Search/MetaData/SearchResultsMetaData.h"

namespace searchclient {

// The account of a portal's rereverov results; it has no name to show.
class RereverovResultsMetaData : public SearchResultsMetaData {
 public:
  // Empty unless "account_id" holds text.
  static std::shared_ptr<RereverovResultsMetaData> fromDictionary(const nlohmann::json& dictionary);

 private:
  RereverovResultsMetaData(std::string accountID, std::string accountDisplayName);
};

}  // namespace searchclient
