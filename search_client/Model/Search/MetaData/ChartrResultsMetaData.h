#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "search_client/Model/Search/MetaData/SearchResultsMetaData.h"

namespace searchclient {

// The workspace of the reporting service a portal's views belong to; its id is kept in canonical decimal.
class ChartrResultsMetaData : public SearchResultsMetaData {
 public:
  // Empty unless "workspace_id" holds a decimal integer text and "workspace_name" text.
  static std::shared_ptr<ChartrResultsMetaData> fromDictionary(const nlohmann::json& dictionary);

 private:
  ChartrResultsMetaData(std::string accountID, std::string accountDisplayName);
};

}  // namespace searchclient
