/*
 * Adds just the service icon name to the shared organisation row, whose constructor fills the
 * fields.
 */
#pragma once

#include <memory>
#include <string>

#include "search_ui/Models/ViewModel/LedgrResultViewModal.h"
#include "search_ui/Models/ViewModel/OrganisationModuleSearchResultCellData.h"

namespace searchkit {

// The row of an accounting record.
class LedgrSearchResultCellData final : public OrganisationModuleSearchResultCellData {
 public:
  // The digit source is a parameter so a caller can supply its own digits; without one,
  // systemRandomDigits is evaluated at each call.
  LedgrSearchResultCellData(std::string serviceName,
                            const std::shared_ptr<const LedgrResultViewModal>& searchResultItem,
                            const RandomDigitSource& randomDigit = systemRandomDigits())
      : OrganisationModuleSearchResultCellData(std::move(serviceName), searchResultItem, randomDigit,
                                               "searchsdk-service-ledgr-colored") {}
};

}  // namespace searchkit
