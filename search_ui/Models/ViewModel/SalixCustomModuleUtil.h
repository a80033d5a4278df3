#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "search_client/Model/Search/MetaData/SalixResultsMetaData.h"
#include "search_client/Model/Search/Results/SalixResult.h"

namespace searchkit {

// Chooses the subtitle of a customer-relationship record: for a standard module the first of its
// columns, in the module's fixed order, that has a value; otherwise, or when none has, the first
// column whose data type comes first in a fixed order. The columns a module can be searched by,
// with their data types, come from the page's metadata.
class SalixCustomModuleUtil {
 public:
  struct Subtitle {
    std::optional<std::string> text;
    bool isPhoneNumber = false;

    bool operator==(const Subtitle&) const = default;
  };
  using ColumnOrder = std::vector<std::string>;

  // `metaData` is the record's own page metadata, so a row drawn while another search fills the
  // search state keeps its subtitle; only without it is the metadata stored for the service's
  // section at (0, 0) used.
  SalixCustomModuleUtil(std::shared_ptr<const searchclient::SalixResult> salixResult,
                        std::shared_ptr<const searchclient::SalixResultsMetaData> metaData);

  // `titleFeild` is the column the title comes from, which the subtitle never repeats.
  Subtitle getSalixResultSubTitle(const std::string& titleFeild) const;
  Subtitle getSubTitleByDataType(const std::string& titleFeild) const;

  // The column order of each standard module, by the module names the server sends.
  static const std::map<std::string, ColumnOrder>& moduleVsDataTypeOrderDictionay();
  // "phone" first, "autonumber" last.
  static const ColumnOrder& customModuleDataTypes();

  const std::shared_ptr<const searchclient::SalixResult> salixResult;
  const std::shared_ptr<const searchclient::SalixResultsMetaData> salixMetaData;
  const std::string moduleName;

 private:
  static std::shared_ptr<const searchclient::SalixResultsMetaData> storedSalixMetaData();
  // The module's searchable columns with their data types, in the server's order; none without
  // metadata for the module.
  const searchclient::SalixModuleMetaData* columnMap() const;
};

}  // namespace searchkit
