#pragma once

#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "search_client/Model/Search/MetaData/SalixModuleMetaData.h"
#include "search_client/Model/Search/MetaData/SearchResultsMetaData.h"

namespace searchclient {

// The modules of the customer-relationship service a portal's results come from; it names no
// account.
class SalixResultsMetaData : public SearchResultsMetaData {
 public:
  using ModulesMetaData = std::map<std::string, SalixModuleMetaData>;

  // Where each module gives the data types of its fields.
  static constexpr const char* kDataTypeColumnsKey = "search_data_type_columns";

  // "modules_metadata" is read only when all its members are objects. Empty unless
  // "module_name" holds text and every module read has a "mand_col" text and a
  // "search_data_type_columns" object of texts, or that object as the array of its [field, type]
  // pairs in the server's order (JSONKeyOrder).
  static std::shared_ptr<SalixResultsMetaData> fromDictionary(const nlohmann::json& dictionary);

  // By module name.
  const ModulesMetaData& modulesMetaData() const { return modulesMetaData_; }
  // A further page's modules are merged into the first page's object, which its rows hold.
  void setModulesMetaData(ModulesMetaData modulesMetaData) { modulesMetaData_ = std::move(modulesMetaData); }
  const std::string& defaultModuleName() const { return defaultModuleName_; }

 private:
  SalixResultsMetaData(ModulesMetaData modulesMetaData, std::string defaultModuleName);

  ModulesMetaData modulesMetaData_;
  std::string defaultModuleName_;
};

}  // namespace searchclient
