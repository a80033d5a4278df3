/*
 * Fills the row of a campaign, subscriber or list from its view model, with one picture per kind.
 */
#include "search_ui/Models/ViewModel/BlastrSearchResultCellData.h"

namespace searchkit {

BlastrSearchResultCellData::BlastrSearchResultCellData(
    std::string serviceName, const std::shared_ptr<const BlastrResultViewModal>& searchResultItem)
    : SearchResultCellDataModal(std::move(serviceName), searchResultItem) {
  resultTitle = searchResultItem->getTitle();
  resultSubtitle = searchResultItem->getSubTitle();
  // Stays absent for subscribers and unknown kinds, and for a campaign or list that has no created
  // time.
  time = searchResultItem->getCreatedDate();
  switch (searchResultItem->moduleType()) {
    case BlastrModuleType::campaign:
      resultImageName = "searchsdk-blastr-campaign";
      break;
    case BlastrModuleType::subscriber:
      resultImageName = "searchsdk-blastr-contacts";
      break;
    case BlastrModuleType::list:
      resultImageName = "searchsdk-blastr-list";
      break;
    case BlastrModuleType::unknown:
      // An unknown kind also has an empty title and subtitle, so this picture is what the row has
      // to show.
      resultImageName = "searchsdk-docs-unknown";
      break;
  }
}

}  // namespace searchkit
