#pragma once

#include <memory>
#include <string>

#include "search_ui/Models/ViewModel/ContactResultViewModel.h"
#include "search_ui/Models/ViewModel/SearchResultCellDataModal.h"

namespace searchkit {

// The row of one of the user's contacts.
class RollaSearchResultCellData final : public SearchResultCellDataModal {
 public:
  RollaSearchResultCellData(std::string serviceName,
                            const std::shared_ptr<const ContactResultViewModel>& searchResultItem);
};

}  // namespace searchkit
