#include "search_ui/Filters/StaffaFilterResultViewModal.h"

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"

namespace searchkit {

StaffaFilterResultViewModal::StaffaFilterResultViewModal()
    : FilterResultViewModel(createStaffaFilterData(), FilterQuery{}) {
  isMultiPortalService = MultiPortalUtil::isMultiPortal(serviceName());
}

std::string StaffaFilterResultViewModal::serviceName() const {
  return searchclient::KSClientServiceNameConstants::Staffa;
}

FilterResultViewModel::Modules StaffaFilterResultViewModal::createStaffaFilterData() { return {}; }

}  // namespace searchkit
