#pragma once

#include <string>
#include <utility>
#include <vector>

namespace searchclient {

// How the records of one customer-relationship module are described: the field of its mandatory
// column, and the data type (such as "phone") of each of its fields, in the order the server lists
// them.
class SalixModuleMetaData {
 public:
  using DataTypeColumns = std::vector<std::pair<std::string, std::string>>;

  SalixModuleMetaData(std::string modName, std::string mandCol, DataTypeColumns searchDataTypeCol);

  const std::string& moduleName() const { return moduleName_; }
  const std::string& mandidatoryColumn() const { return mandidatoryColumn_; }
  const DataTypeColumns& searchDataTypeColums() const { return searchDataTypeColums_; }
  // Whether the module lists the field.
  bool hasColumn(const std::string& column) const;

 private:
  std::string moduleName_;
  std::string mandidatoryColumn_;
  DataTypeColumns searchDataTypeColums_;
};

}  // namespace searchclient
