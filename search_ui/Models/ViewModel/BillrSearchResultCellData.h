/*
 * Builds the display data of an invoicing row, adding a fixed icon name to what the organisation
 * row already does.
 */
#pragma once

#include <memory>
#include <string>

#include "search_ui/Models/ViewModel/BillrResultViewModal.h"
#include "search_ui/Models/ViewModel/OrganisationModuleSearchResultCellData.h"

namespace searchkit {

// The row of an invoicing record.
class BillrSearchResultCellData final : public OrganisationModuleSearchResultCellData {
 public:
  // Leaving out randomDigit uses systemRandomDigits(); a caller that wants control over the digits
  // passes its own source.
  BillrSearchResultCellData(std::string serviceName,
                            const std::shared_ptr<const BillrResultViewModal>& searchResultItem,
                            const RandomDigitSource& randomDigit = systemRandomDigits())
      : OrganisationModuleSearchResultCellData(std::move(serviceName), searchResultItem, randomDigit,
                                               "searchsdk-service-billr-colored") {}
};

}  // namespace searchkit
