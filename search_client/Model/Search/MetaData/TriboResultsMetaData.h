#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "search_client/Model/Search/MetaData/SearchResultsMetaData.h"

namespace searchclient {

// The network of the social-intranet service a portal's results belong to.
class TriboResultsMetaData : public SearchResultsMetaData {
 public:
  // Empty unless "network_id" and "network_name" hold text.
  static std::shared_ptr<TriboResultsMetaData> fromDictionary(const nlohmann::json& dictionary);

 private:
  TriboResultsMetaData(std::string accountID, std::string accountDisplayName);
};

}  // namespace searchclient
