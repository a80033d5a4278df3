#include "search_ui/Models/ViewModel/VaultoSearchResultCellData.h"

#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/Views/SearchResultsTableCells/ResultIconUtils.h"

namespace searchkit {

VaultoSearchResultCellData::VaultoSearchResultCellData(
    std::string serviceName, const std::shared_ptr<const VaultoResultViewModal>& searchResultItem)
    : SearchResultCellDataModal(std::move(serviceName), searchResultItem) {
  using Cell = I18NUtil::ResultVC::SearchResultCell;
  const auto& file = *searchResultItem->vaultoResult;
  resultTitle = file.getTitle().value_or(Cell::NoTitle());
  resultSubtitle = file.getAuthor().value_or(Cell::NoSubject());
  time = formatted(file.getTime());
  resultImageName = ResultIconUtils::getIconNameForVaultoResult(*searchResultItem);
}

}  // namespace searchkit
