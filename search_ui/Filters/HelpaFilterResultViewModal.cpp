#include "search_ui/Filters/HelpaFilterResultViewModal.h"

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"

namespace searchkit {

HelpaFilterResultViewModal::HelpaFilterResultViewModal()
    : FilterResultViewModel(createHelpaFilterData(), FilterQuery{}) {
  isMultiPortalService = MultiPortalUtil::isMultiPortal(serviceName());
}

std::string HelpaFilterResultViewModal::serviceName() const {
  return searchclient::KSClientServiceNameConstants::Helpa;
}

FilterResultViewModel::Modules HelpaFilterResultViewModal::createHelpaFilterData() { return {}; }

}  // namespace searchkit
