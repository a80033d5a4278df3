/*
 * Holds a mail message's row, including its unread and attachment flags; the fields live in the
 * base and the constructor here fills them.
 */
#pragma once

#include <memory>
#include <string>

#include "search_ui/Models/ViewModel/QuilloResultViewModel.h"
#include "search_ui/Models/ViewModel/SearchResultCellDataModal.h"

namespace searchkit {

// The row of a mail message.
class QuilloSearchResultCellData final : public SearchResultCellDataModal {
 public:
  QuilloSearchResultCellData(std::string serviceName,
                             const std::shared_ptr<const QuilloResultViewModel>& searchResultItem);
};

}  // namespace searchkit
