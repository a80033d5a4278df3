/*
 * Fills the row shared by organisation records, with a contact image or initials depending on the
 * module kind.
 */
#include "search_ui/Models/ViewModel/OrganisationModuleSearchResultCellData.h"

namespace searchkit {

OrganisationModuleSearchResultCellData::OrganisationModuleSearchResultCellData(
    std::string serviceName, const std::shared_ptr<const OrganisationModuleResultViewModal>& record,
    const RandomDigitSource& randomDigit, const std::string& serviceIconName)
    : SearchResultCellDataModal(std::move(serviceName), record) {
  resultTitle = record->getLedgrName();
  resultSubtitle = record->getSubTitle();
  time = record->getDate();
  // The amount takes the moduleName slot, and the module text goes to helpPageService below.
  moduleName = record->getAmount();
  const auto module = record->getModuleName();
  helpPageService = module;
  if (record->getModuleType() == searchclient::LedgrModuleType::contacts) {
    contactImageKUID = -1;
  } else {
    // With no module text, setInitials gets an empty string and has serviceIconName to fall back
    // on.
    setInitials(module.value_or(std::string()), randomDigit, serviceIconName);
  }
}

}  // namespace searchkit
