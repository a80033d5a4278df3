/*
 * Declares the row data of a customer-relationship record, whose constructor fills the inherited
 * fields from a row view model that must not be null.
 */
#pragma once

#include <memory>
#include <string>

#include "search_ui/Models/ViewModel/SalixResultViewModel.h"
#include "search_ui/Models/ViewModel/SearchResultCellDataModal.h"

namespace searchkit {

// The row of a customer-relationship record.
class SalixSearchResultCellData final : public SearchResultCellDataModal {
 public:
  SalixSearchResultCellData(std::string serviceName,
                            const std::shared_ptr<const SalixResultViewModel>& searchResultItem);
};

}  // namespace searchkit
