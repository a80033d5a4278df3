/*
 * Picks the subtitle of an accounting or invoicing record from the fields that suit its module
 * kind, and reads the organisation id from the metadata. The subclass sets, through the
 * constructor, which list of fields a transaction uses.
 */
#include "search_ui/Models/ViewModel/OrganisationModuleResultViewModal.h"

namespace searchkit {

using searchclient::LedgrModuleType;

OrganisationModuleResultViewModal::OrganisationModuleResultViewModal(
    std::shared_ptr<const searchclient::OrganisationModuleResult> record,
    std::shared_ptr<const searchclient::OrganisationModuleResultsMetaData> metaData,
    TransactionFields transactionFields)
    : ResultViewModel(record->entityID()),
      record_(std::move(record)),
      metaData_(std::move(metaData)),
      transactionFields_(transactionFields) {}

// Empty both without metadata and when the metadata has no account id.
std::string OrganisationModuleResultViewModal::getOrgID() const {
  return metaData_ ? orEmpty(metaData_->accountID()) : std::string();
}

std::optional<std::string> OrganisationModuleResultViewModal::getSubTitle() const {
  switch (getModuleType()) {
    case LedgrModuleType::contacts:
      return firstNonEmpty({record_->getEmail(), record_->getPhone(), record_->getMobile()});
    case LedgrModuleType::invoices:
    case LedgrModuleType::estimates:
    case LedgrModuleType::creditNotes:
    case LedgrModuleType::customerPayments:
      if (transactionFields_ == TransactionFields::referenceAndMode) {
        return firstNonEmpty({record_->getRef_Name(), record_->getPaymentMode()});
      }
      // Order decides: a record with only a status "paid" and a number "7" gives "paid". Under
      // referenceAndMode the same record gives no subtitle.
      return firstNonEmpty(
          {record_->getRef_Name(), record_->getPaymentMode(), record_->getStatus(), record_->getRef_No()});
    case LedgrModuleType::recurringInvoices:
      return firstNonEmpty({record_->getCustomerName(), record_->getFrequency()});
    case LedgrModuleType::all:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace searchkit
