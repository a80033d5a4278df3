/*
 * Declares the row data of a post, whose constructor fills the inherited fields from a row view
 * model that must not be null.
 */
#pragma once

#include <memory>
#include <string>

#include "search_ui/Models/ViewModel/SearchResultCellDataModal.h"
#include "search_ui/Models/ViewModel/TriboResultViewModel.h"

namespace searchkit {

// The row of a social-intranet post.
class TriboSearchResultCellData final : public SearchResultCellDataModal {
 public:
  TriboSearchResultCellData(std::string serviceName,
                            const std::shared_ptr<const TriboResultViewModel>& searchResultItem);
};

}  // namespace searchkit
