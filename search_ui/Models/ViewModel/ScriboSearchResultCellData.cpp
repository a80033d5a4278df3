/*
 * Fills a document's row from its view model, taking the name from the document itself and the
 * author, time and icon through the row.
 */
#include "search_ui/Models/ViewModel/ScriboSearchResultCellData.h"

#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/Views/SearchResultsTableCells/ResultIconUtils.h"

namespace searchkit {

ScriboSearchResultCellData::ScriboSearchResultCellData(
    std::string serviceName, const std::shared_ptr<const DocResultViewModel>& searchResultItem)
    : SearchResultCellDataModal(std::move(serviceName), searchResultItem) {
  const auto& document = *searchResultItem->docResult;
  // Only a missing name is replaced; one that is present but empty stays empty.
  resultTitle = document.getDocName().value_or(I18NUtil::ResultVC::SearchResultCell::NoTitle());
  resultSubtitle = searchResultItem->getDocAuthor();
  time = searchResultItem->getLastModifiedTime();
  resultImageName = ResultIconUtils::getIconNameForScriboResult(*searchResultItem);
}

}  // namespace searchkit
