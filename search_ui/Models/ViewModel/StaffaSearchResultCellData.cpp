/*
 * Lays out an employee's row from the view model's plain strings, with the picture given as a
 * photo address.
 */
#include "search_ui/Models/ViewModel/StaffaSearchResultCellData.h"

namespace searchkit {

StaffaSearchResultCellData::StaffaSearchResultCellData(
    std::string serviceName, const std::shared_ptr<const StaffaResultViewModel>& searchResultItem)
    : SearchResultCellDataModal(std::move(serviceName), searchResultItem) {
  resultTitle = searchResultItem->getFullName();
  resultSubtitle = searchResultItem->getEmailAddress();
  ImageURL = searchResultItem->getPhotoURL();
  cellAlignment = platform::ui::StackView::Alignment::leading;
  // Set even when the mobile number takes the extension's place below.
  resultModule = searchResultItem->getExtensionNum();
  // The third row has room for one number: the mobile when there is one.
  if (const auto mobile = searchResultItem->getMobileNum(); !mobile.empty()) {
    mobileNumber = mobile;
  } else {
    // With neither number, this field still holds a value, the empty string.
    extensionNumber = searchResultItem->getExtensionNum();
  }
  departmentName = searchResultItem->getDepartmentName();
}

}  // namespace searchkit
