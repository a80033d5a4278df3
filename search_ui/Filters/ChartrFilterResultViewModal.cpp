#include "search_ui/Filters/ChartrFilterResultViewModal.h"

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"

namespace searchkit {

ChartrFilterResultViewModal::ChartrFilterResultViewModal()
    : FilterResultViewModel(createChartrFilterData(), FilterQuery{}) {
  isMultiPortalService = MultiPortalUtil::isMultiPortal(serviceName());
}

std::string ChartrFilterResultViewModal::serviceName() const {
  return searchclient::KSClientServiceNameConstants::Chartr;
}

FilterResultViewModel::Modules ChartrFilterResultViewModal::createChartrFilterData() { return {}; }

}  // namespace searchkit
