#include "search_client/Model/Search/MetaData/SalixModuleMetaData.h"

#include <utility>

namespace searchclient {

SalixModuleMetaData::SalixModuleMetaData(std::string modName, std::string mandCol,
                                         DataTypeColumns searchDataTypeCol)
    : moduleName_(std::move(modName)),
      mandidatoryColumn_(std::move(mandCol)),
      searchDataTypeColums_(std::move(searchDataTypeCol)) {}

}  // namespace searchclient
