#include "search_ui/Filters/JabbroFilterResultViewModal.h"

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"

namespace searchkit {

JabbroFilterResultViewModal::JabbroFilterResultViewModal()
    : FilterResultViewModel(createJabbroFilterData(), FilterQuery{}) {
  isMultiPortalService = MultiPortalUtil::isMultiPortal(serviceName());
}

std::string JabbroFilterResultViewModal::serviceName() const {
  return searchclient::KSClientServiceNameConstants::Jabbro;
}

FilterResultViewModel::Modules JabbroFilterResultViewModal::createJabbroFilterData() { return {}; }

}  // namespace searchkit
