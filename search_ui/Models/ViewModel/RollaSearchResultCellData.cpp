/*
 * Fills a contact's row with name, email address and phone number, and uses the photo's URL when
 * there is a non-empty one and a placeholder image name otherwise.
 */
#include "search_ui/Models/ViewModel/RollaSearchResultCellData.h"

namespace searchkit {

RollaSearchResultCellData::RollaSearchResultCellData(
    std::string serviceName, const std::shared_ptr<const ContactResultViewModel>& searchResultItem)
    : SearchResultCellDataModal(std::move(serviceName), searchResultItem) {
  resultTitle = searchResultItem->getFullName();
  resultSubtitle = searchResultItem->getContactEmailAddress();
  const auto photo = searchResultItem->getContactPhotoURL();
  if (photo && !photo->empty()) {
    ImageURL = photo;
  } else {
    resultImageName = "searchsdk-nouser-image";
  }
  // An empty number leaves mobileNumber as it was.
  if (const auto mobile = searchResultItem->getContactPhoneNumber(); !mobile.empty()) mobileNumber = mobile;
}

}  // namespace searchkit
