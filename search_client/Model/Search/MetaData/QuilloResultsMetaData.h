#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "search_client/Model/Search/MetaData/SearchResultsMetaData.h"

namespace searchclient {

// The mail account a portal's messages belong to.
class QuilloResultsMetaData : public SearchResultsMetaData {
 public:
  // From the account object of the portal; empty unless "emailAddr" and "displayName" hold text.
  static std::shared_ptr<QuilloResultsMetaData> fromDictionary(const nlohmann::json& dictionary);

 private:
  QuilloResultsMetaData(std::string accountID, std::string accountDisplayName);
};

}  // namespace searchclient
