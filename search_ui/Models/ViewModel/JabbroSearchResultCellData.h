#pragma once

#include <memory>
#include <string>

#include "search_ui/Models/ViewModel/JabbroResultViewModel.h"
#include "search_ui/Models/ViewModel/SearchResultCellDataModal.h"

namespace searchkit {

// The row of a chat, channel or bot.
class JabbroSearchResultCellData final : public SearchResultCellDataModal {
 public:
  JabbroSearchResultCellData(std::string serviceName,
                             const std::shared_ptr<const JabbroResultViewModel>& searchResultItem);
};

}  // namespace searchkit
