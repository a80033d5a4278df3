#include "search_ui/Filters/VaultoFilterViewModel.h"

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"

namespace searchkit {

VaultoFilterViewModel::VaultoFilterViewModel()
    : FilterResultViewModel(createVaultoFilterData(), std::nullopt) {
  isMultiPortalService = MultiPortalUtil::isMultiPortal(serviceName());
}

std::string VaultoFilterViewModel::serviceName() const {
  return searchclient::KSClientServiceNameConstants::Vaulto;
}

FilterResultViewModel::Modules VaultoFilterViewModel::createVaultoFilterData() { return {}; }

}  // namespace searchkit
