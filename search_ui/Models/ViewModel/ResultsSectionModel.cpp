/*
 * Titles a section by looking up the display name of its service.
 */
#include "search_ui/Models/ViewModel/ResultsSectionModel.h"

#include "search_ui/Constants/SearchKitUtil.h"

namespace searchkit {

std::string ResultsSectionModel::sectionTitle() const {
  return SearchKitUtil::getServiceDisplayName(serviceName_);
}

}  // namespace searchkit
