#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "search_client/Model/Search/MetaData/SearchResultsMetaData.h"

namespace searchclient {

// The wiki a portal's pages belong to.
class LorraResultsMetaData : public SearchResultsMetaData {
 public:
  // Empty unless "lorra_name" holds text and "lorra_id", when present, an integer number.
  static std::shared_ptr<LorraResultsMetaData> fromDictionary(const nlohmann::json& dictionary);

 private:
  LorraResultsMetaData(std::string accountID, std::string accountDisplayName);
};

}  // namespace searchclient
