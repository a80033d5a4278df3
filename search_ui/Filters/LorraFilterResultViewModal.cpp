#include "search_ui/Filters/LorraFilterResultViewModal.h"

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"

namespace searchkit {

LorraFilterResultViewModal::LorraFilterResultViewModal()
    : FilterResultViewModel(createLorraFilterData(), FilterQuery{}) {
  isMultiPortalService = MultiPortalUtil::isMultiPortal(serviceName());
}

std::string LorraFilterResultViewModal::serviceName() const {
  return searchclient::KSClientServiceNameConstants::Lorra;
}

FilterResultViewModel::Modules LorraFilterResultViewModal::createLorraFilterData() { return {}; }

}  // namespace searchkit
