#include "search_ui/Filters/BlastrFilterViewModal.h"

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"

namespace searchkit {

BlastrFilterViewModal::BlastrFilterViewModal() : FilterResultViewModel(createBlastrModules(), std::nullopt) {
  isMultiPortalService = MultiPortalUtil::isMultiPortal(serviceName());
}

std::string BlastrFilterViewModal::serviceName() const {
  return searchclient::KSClientServiceNameConstants::Blastr;
}

FilterResultViewModel::Modules BlastrFilterViewModal::createBlastrModules() { return {}; }

}  // namespace searchkit
