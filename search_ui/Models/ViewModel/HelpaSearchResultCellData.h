/*
 * Carries a help-desk record's row: the constructor reads the view model and fills the inherited
 * fields, and the class holds nothing further itself.
 */
#pragma once

#include <memory>
#include <string>

#include "search_ui/Models/ViewModel/HelpaResultViewModel.h"
#include "search_ui/Models/ViewModel/SearchResultCellDataModal.h"

namespace searchkit {

// The row of a help-desk record.
class HelpaSearchResultCellData final : public SearchResultCellDataModal {
 public:
  HelpaSearchResultCellData(std::string serviceName,
                            const std::shared_ptr<const HelpaResultViewModel>& searchResultItem);
};

}  // namespace searchkit
