#include "search_ui/Filters/QuilloFilterResultViewModal.h"

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"

namespace searchkit {

QuilloFilterResultViewModal::QuilloFilterResultViewModal()
    : FilterResultViewModel(createQuilloFilterData(), FilterQuery{}) {
  isMultiPortalSelected = true;
  isMultiPortalService = MultiPortalUtil::isMultiPortal(serviceName());
}

std::string QuilloFilterResultViewModal::serviceName() const {
  return searchclient::KSClientServiceNameConstants::Quillo;
}

FilterResultViewModel::Modules QuilloFilterResultViewModal::createQuilloFilterData() { return {}; }

}  // namespace searchkit
