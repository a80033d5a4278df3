#include "search_ui/Filters/TriboFilterResultViewModal.h"

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"

namespace searchkit {

TriboFilterResultViewModal::TriboFilterResultViewModal()
    : FilterResultViewModel(createTriboFilterData(), FilterQuery{}) {
  isMultiPortalService = MultiPortalUtil::isMultiPortal(serviceName());
}

std::string TriboFilterResultViewModal::serviceName() const {
  return searchclient::KSClientServiceNameConstants::Tribo;
}

FilterResultViewModel::Modules TriboFilterResultViewModal::createTriboFilterData() { return {}; }

}  // namespace searchkit
