#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "search_client/Model/Search/MetaData/SearchResultsMetaData.h"

namespace searchclient {

// The help-desk portal (the account) and department a portal's results come from.
class HelpaResultsMetaData : public SearchResultsMetaData {
 public:
  // Empty unless "department_id" holds a decimal integer text and "department_name",
  // "portal_id" and "portal_name" hold text.
  static std::shared_ptr<HelpaResultsMetaData> fromDictionary(const nlohmann::json& dictionary);

  std::int64_t departmentID() const { return departmentID_; }
  const std::string& departmentName() const { return departmentName_; }

 private:
  HelpaResultsMetaData(std::string portalID, std::string portalName, std::int64_t departmentID,
                       std::string departmentName);

  std::int64_t departmentID_;
  std::string departmentName_;
};

}  // namespace searchclient
