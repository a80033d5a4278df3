#include "search_ui/Filters/LedgrFilterViewModal.h"

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"

namespace searchkit {

LedgrFilterViewModal::LedgrFilterViewModal() : FilterResultViewModel(createLedgrFilterData(), std::nullopt) {
  isMultiPortalService = MultiPortalUtil::isMultiPortal(serviceName());
}

std::string LedgrFilterViewModal::serviceName() const {
  return searchclient::KSClientServiceNameConstants::Ledgr;
}

FilterResultViewModel::Modules LedgrFilterViewModal::createLedgrFilterData() { return {}; }

}  // namespace searchkit
