/*
 * Copies an app's name, author, creation date and category into the row and derives initials from
 * the name.
 */
#include "search_ui/Models/ViewModel/BuildrSearchResultCellData.h"

namespace searchkit {

BuildrSearchResultCellData::BuildrSearchResultCellData(
    std::string serviceName, const std::shared_ptr<const BuildrResultViewModal>& searchResultItem,
    const RandomDigitSource& randomDigit)
    : SearchResultCellDataModal(std::move(serviceName), searchResultItem) {
  resultTitle = searchResultItem->getAppName();
  resultSubtitle = searchResultItem->getAutherName();
  // A creation time that does not parse arrives as an empty text, not as an absent value.
  time = searchResultItem->getAppCreationDate();
  // The initials stand even when the name gives none.
  setInitials(searchResultItem->getAppName(), randomDigit, std::nullopt);
  buildrCategory = searchResultItem->getAppCategory();
}

}  // namespace searchkit
