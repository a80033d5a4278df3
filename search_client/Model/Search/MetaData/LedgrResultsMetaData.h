#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "search_client/Model/Search/MetaData/OrganisationModuleResultsMetaData.h"

namespace searchclient {

// The accounting organisation a portal's results belong to.
class LedgrResultsMetaData : public OrganisationModuleResultsMetaData {
 public:
  // Empty unless "org_id", "org_name" and "module" all hold text.
  static std::shared_ptr<LedgrResultsMetaData> fromDictionary(const nlohmann::json& dictionary);

 private:
  using OrganisationModuleResultsMetaData::OrganisationModuleResultsMetaData;
};

}  // namespace searchclient
