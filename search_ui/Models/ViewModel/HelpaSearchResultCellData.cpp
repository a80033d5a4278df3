/*
 * Copies a help-desk record into the row's inherited fields as it is constructed.
 */
#include "search_ui/Models/ViewModel/HelpaSearchResultCellData.h"

#include "search_ui/Views/SearchResultsTableCells/ResultIconUtils.h"

namespace searchkit {

HelpaSearchResultCellData::HelpaSearchResultCellData(
    std::string serviceName, const std::shared_ptr<const HelpaResultViewModel>& searchResultItem)
    : SearchResultCellDataModal(std::move(serviceName), searchResultItem) {
  resultTitle = searchResultItem->getHelpaTitle();
  resultSubtitle = searchResultItem->getSubtitleOne();
  time = searchResultItem->getCreateTime();
  resultImageName = ResultIconUtils::getIconNameForHelpaResult(searchResultItem->getModuleID());
  // The second subtitle fills the module slot; the module id itself shows here only through the
  // icon chosen above.
  resultModule = searchResultItem->getSubtitleTwo();
}

}  // namespace searchkit
