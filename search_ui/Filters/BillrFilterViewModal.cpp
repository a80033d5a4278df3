#include "search_ui/Filters/BillrFilterViewModal.h"

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"

namespace searchkit {

BillrFilterViewModal::BillrFilterViewModal() : FilterResultViewModel(createBillrFilterData(), std::nullopt) {
  isMultiPortalService = MultiPortalUtil::isMultiPortal(serviceName());
}

std::string BillrFilterViewModal::serviceName() const {
  return searchclient::KSClientServiceNameConstants::Billr;
}

FilterResultViewModel::Modules BillrFilterViewModal::createBillrFilterData() { return {}; }

}  // namespace searchkit
