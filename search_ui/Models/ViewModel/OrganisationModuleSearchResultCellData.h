#pragma once

#include <string>

#include "search_ui/Models/ViewModel/OrganisationModuleResultViewModal.h"
#include "search_ui/Models/ViewModel/SearchResultCellDataModal.h"

namespace searchkit {

// The rows of accounting and invoicing records, which differ only in their service icon.
class OrganisationModuleSearchResultCellData : public SearchResultCellDataModal {
 protected:
  // `serviceIconName` stands in for initials the module text does not give.
  OrganisationModuleSearchResultCellData(
      std::string serviceName, const std::shared_ptr<const OrganisationModuleResultViewModal>& record,
      const RandomDigitSource& randomDigit, const std::string& serviceIconName);
};

}  // namespace searchkit
