#pragma once

#include <memory>
#include <optional>
#include <string>

#include "search_client/Model/Search/MetaData/OrganisationModuleResultsMetaData.h"
#include "search_client/Model/Search/Results/LedgrModuleType.h"
#include "search_client/Model/Search/Results/OrganisationModuleResult.h"
#include "search_ui/Models/ViewModel/ResultViewModel.h"

namespace searchkit {

// What the accounting and invoicing rows share: both services have the same module kinds and
// record fields, and differ only in the subtitle of a transaction.
class OrganisationModuleResultViewModal : public ResultViewModel {
 public:
  // The organisation id the metadata carries in its account id.
  std::string getOrgID() const;
  std::string getModuleID() const { return orEmpty(record_->getId()); }
  searchclient::LedgrModuleType getModuleType() const { return record_->getModuleType(); }
  // By module kind; absent for the "all" kind and when none of the kind's fields has a value.
  std::optional<std::string> getSubTitle() const;
  std::optional<std::string> getLedgrName() const { return record_->getName(); }
  std::optional<std::string> getLedgrReferenceNo() const { return record_->getRef_No(); }
  std::optional<std::string> getDate() const { return record_->getDate(); }
  // "Contacts", "Estimations", ... by module kind; absent for the "all" kind.
  std::optional<std::string> getModuleName() const {
    return searchclient::getRecordModuleText(getModuleType());
  }
  std::optional<std::string> getPhoneNumber() const { return record_->getPhone(); }
  std::optional<std::string> getMobileNumber() const { return record_->getMobile(); }
  std::optional<std::string> getEmailID() const { return record_->getEmail(); }
  std::optional<std::string> getAmount() const { return record_->getAmount(); }
  std::optional<std::string> getFrequency() const { return record_->getFrequency(); }

 protected:
  // Which fields name a transaction (invoice, estimate, credit note, payment), in order.
  enum class TransactionFields { referenceModeStatusNumber, referenceAndMode };

  OrganisationModuleResultViewModal(
      std::shared_ptr<const searchclient::OrganisationModuleResult> record,
      std::shared_ptr<const searchclient::OrganisationModuleResultsMetaData> metaData,
      TransactionFields transactionFields);

 private:
  std::shared_ptr<const searchclient::OrganisationModuleResult> record_;
  std::shared_ptr<const searchclient::OrganisationModuleResultsMetaData> metaData_;
  TransactionFields transactionFields_;
};

}  // namespace searchkit
