/*
 * Copies a record's title, subtitle, module name and icon name into the row's fields while it is
 * constructed, so both texts come from a single call on the view model.
 */
#include "search_ui/Models/ViewModel/SalixSearchResultCellData.h"

#include "search_ui/Views/SearchResultsTableCells/ResultIconUtils.h"

namespace searchkit {

SalixSearchResultCellData::SalixSearchResultCellData(
    std::string serviceName, const std::shared_ptr<const SalixResultViewModel>& searchResultItem)
    : SearchResultCellDataModal(std::move(serviceName), searchResultItem) {
  auto texts = searchResultItem->getTitleAndSubtitleAndIsPhoneAvailableInSubTitle();
  resultTitle = std::move(texts.title);
  resultSubtitle = std::move(texts.subtitle);
  // Left unset, not false, when the subtitle is no phone number.
  if (texts.isPhoneAvailableInSubTitle) isSubTitleContainsPhoneNumber = true;
  // The module stands where other rows show a time.
  time = searchResultItem->getModuleName();
  resultModule = searchResultItem->getModuleName();
  resultImageName = ResultIconUtils::getIconNameForSalixResult(*searchResultItem);
}

}  // namespace searchkit
