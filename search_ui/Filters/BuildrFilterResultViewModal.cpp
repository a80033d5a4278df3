#include "search_ui/Filters/BuildrFilterResultViewModal.h"

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"

namespace searchkit {

BuildrFilterResultViewModal::BuildrFilterResultViewModal()
    : FilterResultViewModel(createBuildrFilterData(), FilterQuery{}) {
  isMultiPortalService = MultiPortalUtil::isMultiPortal(serviceName());
}

std::string BuildrFilterResultViewModal::serviceName() const {
  return searchclient::KSClientServiceNameConstants::Buildr;
}

FilterResultViewModel::Modules BuildrFilterResultViewModal::createBuildrFilterData() { return {}; }

}  // namespace searchkit
