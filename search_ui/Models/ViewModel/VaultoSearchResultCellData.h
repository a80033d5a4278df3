#pragma once

#include <memory>
#include <string>

#include "search_ui/Models/ViewModel/SearchResultCellDataModal.h"
#include "search_ui/Models/ViewModel/VaultoResultViewModal.h"

namespace searchkit {

// The row of a stored file or folder.
class VaultoSearchResultCellData final : public SearchResultCellDataModal {
 public:
  VaultoSearchResultCellData(std::string serviceName,
                             const std::shared_ptr<const VaultoResultViewModal>& searchResultItem);
};

}  // namespace searchkit
