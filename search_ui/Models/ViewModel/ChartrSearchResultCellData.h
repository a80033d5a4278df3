/*
 * Declares the row data of a reporting view, filled once in the constructor, with no fields or
 * methods added to the base.
 */
#pragma once

#include <memory>
#include <string>

#include "search_ui/Models/ViewModel/ChartrResultViewModal.h"
#include "search_ui/Models/ViewModel/SearchResultCellDataModal.h"

namespace searchkit {

// The row of a reporting view.
class ChartrSearchResultCellData final : public SearchResultCellDataModal {
 public:
  ChartrSearchResultCellData(std::string serviceName,
                             const std::shared_ptr<const ChartrResultViewModal>& searchResultItem);
};

}  // namespace searchkit
