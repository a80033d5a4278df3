#pragma once

#include <string>

#include "search_client/Model/Search/MetaData/SearchResultsMetaData.h"

namespace searchclient {

class JSONFieldReader;

// The accounting or invoicing organisation and module a portal's results belong to; the
// organisation is also the portal's account.
class OrganisationModuleResultsMetaData : public SearchResultsMetaData {
 public:
  const std::string& Org_id() const { return Org_id_; }
  const std::string& Module() const { return Module_; }
  const std::string& Org_name() const { return Org_name_; }

 protected:
  // True when "org_id", "org_name" and "module" all hold text.
  static bool isComplete(const JSONFieldReader& fields);
  // `fields` is complete.
  explicit OrganisationModuleResultsMetaData(const JSONFieldReader& fields);

 private:
  std::string Org_id_;
  std::string Module_;
  std::string Org_name_;
};

}  // namespace searchclient
