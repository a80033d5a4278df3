#pragma once

#include <optional>
#include <string>

#include "search_client/Model/Search/Results/LedgrModuleType.h"
#include "search_client/Model/Search/Results/SearchResult.h"

namespace searchclient {

class JSONFieldReader;

// A record of one module of an accounting or invoicing organisation. Every field is the text the
// server sent, or the empty text when it sent none, so no field is ever absent; dates and amounts
// stay text. The entity id is the "id" text.
class OrganisationModuleResult : public SearchResult {
 public:
  const std::optional<std::string>& id() const { return id_; }
  const std::optional<std::string>& date() const { return date_; }
  const std::optional<std::string>& name() const { return name_; }
  const std::optional<std::string>& amount() const { return amount_; }
  const std::optional<std::string>& referenceNo() const { return referenceNo_; }
  const std::optional<std::string>& position() const { return position_; }
  // The server value of the record's module.
  const std::optional<std::string>& module() const { return module_; }
  const std::optional<std::string>& referenceName() const { return referenceName_; }
  const std::optional<std::string>& status() const { return status_; }
  const std::optional<std::string>& customerID() const { return customerID_; }
  const std::optional<std::string>& customerName() const { return customerName_; }
  const std::optional<std::string>& frequency() const { return frequency_; }
  const std::optional<std::string>& email() const { return email_; }
  const std::optional<std::string>& phone() const { return phone_; }
  const std::optional<std::string>& mobile() const { return mobile_; }
  const std::optional<std::string>& paymentMode() const { return paymentMode_; }

  std::optional<std::string> getPaymentMode() const { return paymentMode_; }
  // `all` for a module text the server values do not name exactly.
  LedgrModuleType getModuleType() const { return ledgrModuleTypeFromServerValue(module_); }
  std::optional<std::string> getCustomerName() const { return customerName_; }
  std::optional<std::string> getName() const { return name_; }
  std::optional<std::string> getId() const { return id_; }
  std::optional<std::string> getDate() const { return date_; }
  std::optional<std::string> getAmount() const { return amount_; }
  std::optional<std::string> getRef_No() const { return referenceNo_; }
  std::optional<std::string> getRef_Name() const { return referenceName_; }
  std::optional<std::string> getPosition() const { return position_; }
  std::optional<std::string> getStatus() const { return status_; }
  std::optional<std::string> getCustomerID() const { return customerID_; }
  std::optional<std::string> getFrequency() const { return frequency_; }
  std::optional<std::string> getEmail() const { return email_; }
  std::optional<std::string> getPhone() const { return phone_; }
  std::optional<std::string> getMobile() const { return mobile_; }

 protected:
  // The dictionary holds an "id" text.
  explicit OrganisationModuleResult(const JSONFieldReader& fields);

 private:
  std::optional<std::string> id_;
  std::optional<std::string> date_;
  std::optional<std::string> name_;
  std::optional<std::string> amount_;
  std::optional<std::string> referenceNo_;
  std::optional<std::string> position_;
  std::optional<std::string> module_;
  std::optional<std::string> referenceName_;
  std::optional<std::string> status_;
  std::optional<std::string> customerID_;
  std::optional<std::string> customerName_;
  std::optional<std::string> frequency_;
  std::optional<std::string> email_;
  std::optional<std::string> phone_;
  std::optional<std::string> mobile_;
  std::optional<std::string> paymentMode_;
};

}  // namespace searchclient
