/*
 * Stores one module's description and answers whether a field is listed in it. The columns are a
 * vector of pairs, which keeps their order, so hasColumn scans them one by one.
 */
#include "search_client/Model/Search/MetaData/SalixModuleMetaData.h"

#include <algorithm>
#include <utility>

namespace searchclient {

SalixModuleMetaData::SalixModuleMetaData(std::string modName, std::string mandCol,
                                         DataTypeColumns searchDataTypeCol)
    : moduleName_(std::move(modName)),
      mandidatoryColumn_(std::move(mandCol)),
      searchDataTypeColums_(std::move(searchDataTypeCol)) {}

// Names are compared exactly, case included; the data type plays no part.
bool SalixModuleMetaData::hasColumn(const std::string& column) const {
  return std::any_of(searchDataTypeColums_.begin(), searchDataTypeColums_.end(),
                     [&column](const auto& entry) { return entry.first == column; });
}

}  // namespace searchclient
