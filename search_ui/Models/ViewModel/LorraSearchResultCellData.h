#pragma once

#include <memory>
#include <string>

#include "search_ui/Models/ViewModel/LorraResultViewModel.h"
#include "search_ui/Models/ViewModel/SearchResultCellDataModal.h"

namespace searchkit {

// The row of a wiki page or file.
class LorraSearchResultCellData final : public SearchResultCellDataModal {
 public:
  LorraSearchResultCellData(std::string serviceName,
                            const std::shared_ptr<const LorraResultViewModel>& searchResultItem);
};

}  // namespace searchkit
