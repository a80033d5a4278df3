/*
 * Gives a help article its row data by filling fields inherited from the base during construction;
 * the class adds no fields of its own.
 */
#pragma once

#include <memory>
#include <string>

#include "search_ui/Models/ViewModel/HelpPagesResultViewModel.h"
#include "search_ui/Models/ViewModel/SearchResultCellDataModal.h"

namespace searchkit {

// The row of a help article.
class HelpPagesSearchResultCellData final : public SearchResultCellDataModal {
 public:
  HelpPagesSearchResultCellData(std::string serviceName,
                                const std::shared_ptr<const HelpPagesResultViewModel>& searchResultItem);
};

}  // namespace searchkit
