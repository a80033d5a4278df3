/*
 * Copies what a Vaulto row shows out of one search result while the row is being constructed, the
 * author standing as the subtitle.
 */
#include "search_ui/Models/ViewModel/VaultoSearchResultCellData.h"

#include "search_ui/Views/SearchResultsTableCells/ResultIconUtils.h"

namespace searchkit {

// `searchResultItem` must not be null: the body reads through it at once.
VaultoSearchResultCellData::VaultoSearchResultCellData(
    std::string serviceName, const std::shared_ptr<const VaultoResultViewModal>& searchResultItem)
    : SearchResultCellDataModal(std::move(serviceName), searchResultItem) {
  resultTitle = searchResultItem->getTitle();
  resultSubtitle = searchResultItem->getAuthor();
  time = searchResultItem->getTime();
  resultImageName = ResultIconUtils::getIconNameForVaultoResult(*searchResultItem);
}

}  // namespace searchkit
