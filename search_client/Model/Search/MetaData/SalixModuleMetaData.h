#pragma once

#include <map>
#include <string>

namespace searchclient {

// How the records of one customer-relationship module are described: the field of its mandatory
// column, and the data type (such as "phone") of its fields, by field name.
class SalixModuleMetaData {
 public:
  using DataTypeColumns = std::map<std::string, std::string>;

  SalixModuleMetaData(std::string modName, std::string mandCol, DataTypeColumns searchDataTypeCol);

  const std::string& moduleName() const { return moduleName_; }
  const std::string& mandidatoryColumn() const { return mandidatoryColumn_; }
  const DataTypeColumns& searchDataTypeColums() const { return searchDataTypeColums_; }

 private:
  std::string moduleName_;
  std::string mandidatoryColumn_;
  DataTypeColumns searchDataTypeColums_;
};

}  // namespace searchclient
