#include "search_ui/Filters/RereverovFilterResultViewModal.h"

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"

namespace searchkit {

RereverovFilterResultViewModal::RereverovFilterResultViewModal()
    : FilterResultViewModel(createRereverovFilterData(), FilterQuery{}) {
  isMultiPortalService = MultiPortalUtil::isMultiPortal(serviceName());
}

std::string RereverovFilterResultViewModal::serviceName() const {
  return searchclient::KSClientServiceNameConstants::Rereverov;
}

FilterResultViewModel::Modules RereverovFilterResultViewModal::createRereverovFilterData() { return {}; }

}  // namespace searchkit
