/*
 * Declares the row data of an employee, whose constructor fills the inherited fields from a row
 * view model that must not be null.
 */
#pragma once

#include <memory>
#include <string>

#include "search_ui/Models/ViewModel/SearchResultCellDataModal.h"
#include "search_ui/Models/ViewModel/StaffaResultViewModel.h"

namespace searchkit {

// The row of an employee.
class StaffaSearchResultCellData final : public SearchResultCellDataModal {
 public:
  StaffaSearchResultCellData(std::string serviceName,
                             const std::shared_ptr<const StaffaResultViewModel>& searchResultItem);
};

}  // namespace searchkit
