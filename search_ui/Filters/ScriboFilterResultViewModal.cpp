#include "search_ui/Filters/ScriboFilterResultViewModal.h"

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"

namespace searchkit {

ScriboFilterResultViewModal::ScriboFilterResultViewModal()
    : FilterResultViewModel(createScriboFilterData(), FilterQuery{}) {
  isMultiPortalService = MultiPortalUtil::isMultiPortal(serviceName());
}

std::string ScriboFilterResultViewModal::serviceName() const {
  return searchclient::KSClientServiceNameConstants::Documents;
}

FilterResultViewModel::Modules ScriboFilterResultViewModal::createScriboFilterData() { return {}; }

}  // namespace searchkit
