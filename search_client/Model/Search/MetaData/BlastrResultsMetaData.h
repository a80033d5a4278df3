#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "search_client/Model/Search/MetaData/SearchResultsMetaData.h"

namespace searchclient {

// The module of the e-mail campaign service a portal's results belong to: campaigns, subscribers or lists.
class BlastrResultsMetaData : public SearchResultsMetaData {
 public:
  // Empty unless "module_id" holds text.
  static std::shared_ptr<BlastrResultsMetaData> fromDictionary(const nlohmann::json& dictionary);

 private:
  BlastrResultsMetaData(std::string accountID, std::string accountDisplayName);
};

}  // namespace searchclient
