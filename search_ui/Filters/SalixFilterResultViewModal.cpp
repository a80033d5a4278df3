#include "search_ui/Filters/SalixFilterResultViewModal.h"

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"

namespace searchkit {

SalixFilterResultViewModal::SalixFilterResultViewModal()
    : FilterResultViewModel(createSalixFilterData(), FilterQuery{}) {
  isMultiPortalService = MultiPortalUtil::isMultiPortal(serviceName());
}

std::string SalixFilterResultViewModal::serviceName() const {
  return searchclient::KSClientServiceNameConstants::Salix;
}

FilterResultViewModel::Modules SalixFilterResultViewModal::createSalixFilterData() { return {}; }

}  // namespace searchkit
