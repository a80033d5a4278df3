/*
 * Declares the row data of a document, whose constructor fills the inherited fields from a row
 * view model that must not be null.
 */
#pragma once

#include <memory>
#include <string>

#include "search_ui/Models/ViewModel/DocResultViewModel.h"
#include "search_ui/Models/ViewModel/SearchResultCellDataModal.h"

namespace searchkit {

// The row of a document.
class ScriboSearchResultCellData final : public SearchResultCellDataModal {
 public:
  ScriboSearchResultCellData(std::string serviceName,
                             const std::shared_ptr<const DocResultViewModel>& searchResultItem);
};

}  // namespace searchkit
