/*
 * Gives low-code apps their row data, filled once in the constructor from the view model.
 */
#pragma once

#include <memory>
#include <string>

#include "search_ui/Models/ViewModel/BuildrResultViewModal.h"
#include "search_ui/Models/ViewModel/SearchResultCellDataModal.h"

namespace searchkit {

// The row of a low-code app.
class BuildrSearchResultCellData final : public SearchResultCellDataModal {
 public:
  // randomDigit is handed to setInitials; passing a source replaces the system's random digits.
  BuildrSearchResultCellData(std::string serviceName,
                             const std::shared_ptr<const BuildrResultViewModal>& searchResultItem,
                             const RandomDigitSource& randomDigit = systemRandomDigits());
};

}  // namespace searchkit
