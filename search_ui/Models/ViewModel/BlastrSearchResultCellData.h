#pragma once

#include <memory>
#include <string>

#include "search_ui/Models/ViewModel/BlastrResultViewModal.h"
#include "search_ui/Models/ViewModel/SearchResultCellDataModal.h"

namespace searchkit {

// The row of an e-mail campaign, subscriber or list.
class BlastrSearchResultCellData final : public SearchResultCellDataModal {
 public:
  BlastrSearchResultCellData(std::string serviceName,
                             const std::shared_ptr<const BlastrResultViewModal>& searchResultItem);
};

}  // namespace searchkit
