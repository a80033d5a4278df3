#include "search_ui/Filters/HelpPageFilterResultViewModal.h"

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"

namespace searchkit {

HelpPageFilterResultViewModal::HelpPageFilterResultViewModal()
    : FilterResultViewModel(createHelpPageFilterData(), FilterQuery{}) {
  isMultiPortalService = MultiPortalUtil::isMultiPortal(serviceName());
}

std::string HelpPageFilterResultViewModal::serviceName() const {
  return searchclient::KSClientServiceNameConstants::HelpPages;
}

FilterResultViewModel::Modules HelpPageFilterResultViewModal::createHelpPageFilterData() { return {}; }

}  // namespace searchkit
