/*
 * Holds one customer-relationship record with the fields of all modules side by side, so a reader
 * checks moduleName() to know which to expect. Several getters carry the name of one module but
 * return a member shared by all. Fields without a member are reached through getValueFor(), which
 * looks in the dictionary kept with the record. Records come from the static functions, as the
 * constructor is private, and do not change afterwards.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "search_client/Model/Search/Results/SearchResult.h"
#include "search_client/Model/Search/Results/SearchResultError.h"
#include "search_client/Model/Search/Results/SearchResultList.h"

namespace searchclient {

// Enough for the constructor's reference parameter; the full type is needed in the source file
// alone.
class JSONFieldReader;

// A record of the customer-relationship service, of any of its modules. The dictionary is kept
// whole so that screens can pick further fields by their data type. The entity id is the record
// id in decimal.
class SalixResult : public SearchResult {
 public:
  // Fails naming "id" when absent.
  static SearchResultOutcome<SalixResult> fromDictionary(const nlohmann::json& dictionary);
  // Items without an "id" are listed as failed and do not stop the rest.
  static SearchResultList<SalixResult> salixResultsFromResponse(const nlohmann::json& results);

  // Reads -1 when the "id" is present but is no decimal integer.
  std::int64_t entID() const { return entID_; }
  // Such as Leads or Deals.
  const std::string& moduleName() const { return moduleName_; }
  // Comes from "Full_Name", so it suits records of persons; deals, products, accounts and
  // campaigns have name fields of their own.
  const std::optional<std::string>& name() const { return name_; }
  const std::optional<std::string>& callsTitle() const { return callsTitle_; }
  const std::optional<std::string>& accountName() const { return accountName_; }
  const std::optional<std::string>& campaignName() const { return campaignName_; }
  const std::optional<std::string>& solutionTitle() const { return solutionTitle_; }
  // Holds the same text as callsTitle(), since both are filled from "Subject".
  const std::optional<std::string>& caseSubject() const { return caseSubject_; }
  const std::optional<std::string>& dealName() const { return dealName_; }
  const std::optional<std::string>& eventTitle() const { return eventTitle_; }
  const std::optional<std::string>& productName() const { return productName_; }
  const std::optional<std::string>& status() const { return status_; }
  const std::optional<std::string>& stage() const { return stage_; }
  // Taken as text, not as a number; an empty one counts as absent.
  const std::optional<std::string>& solutionNumber() const { return solutionNumber_; }
  const std::optional<std::string>& salixType() const { return salixType_; }
  const std::optional<std::string>& email() const { return email_; }
  const std::optional<std::string>& mobile() const { return mobile_; }
  const std::optional<std::string>& phone() const { return phone_; }
  // Filled from a key of its own, so a note's title does not show up in name() or callsTitle().
  const std::optional<std::string>& notesTitle() const { return notesTitle_; }
  const std::optional<std::string>& notesContent() const { return notesContent_; }
  // The result dictionary exactly as received.
  const nlohmann::json& resultDictionay() const { return *resultDictionay_; }

  std::string getModuleName() const { return moduleName_; }
  std::optional<std::string> getName() const { return name_; }
  std::optional<std::string> getEmail() const { return email_; }
  std::optional<std::string> getCampaignName() const { return campaignName_; }
  // Returns the general "Type" field, so for a record of another module it gives that record's
  // type.
  std::optional<std::string> getCampaignType() const { return salixType_; }
  std::optional<std::string> getSolutionTitle() const { return solutionTitle_; }
  std::optional<std::string> getSolutionNumber() const { return solutionNumber_; }
  std::optional<std::string> getAccountName() const { return accountName_; }
  std::optional<std::string> getEventsTitle() const { return eventTitle_; }
  std::optional<std::string> getCallsTitle() const { return callsTitle_; }
  std::optional<std::string> getDealName() const { return dealName_; }
  std::optional<std::string> getNotesTitle() const { return notesTitle_; }
  std::optional<std::string> getNotesContent() const { return notesContent_; }
  // Returns the general "Stage" field without checking that the record is a deal.
  std::optional<std::string> getDealStage() const { return stage_; }
  std::optional<std::string> getProductName() const { return productName_; }
  std::optional<std::string> getCaseSubject() const { return caseSubject_; }
  // Returns the general "Status" field without checking that the record is a task.
  std::optional<std::string> getTaskStatus() const { return status_; }
  // The phone number, else the mobile number.
  std::optional<std::string> getPhoneNum() const { return phone_ ? phone_ : mobile_; }
  // The non-empty text under `dataType` (a field name of the module) in the dictionary, undecoded.
  std::optional<std::string> getValueFor(const std::string& dataType) const;

  // Compares the record ids alone; the module and the other fields take no part.
  bool operator==(const SalixResult& other) const { return entityID() == other.entityID(); }

 private:
  // Takes both arguments for one item: the reader serves the typed fields, and the dictionary is
  // copied for later lookups. They must describe the same object.
  SalixResult(const JSONFieldReader& fields, const nlohmann::json& dictionary);

  std::int64_t entID_;
  std::string moduleName_;
  std::optional<std::string> name_;
  // Must stay declared before caseSubject_, which the constructor copies from it; members are
  // initialised in declaration order.
  std::optional<std::string> callsTitle_;
  std::optional<std::string> accountName_;
  std::optional<std::string> campaignName_;
  std::optional<std::string> solutionTitle_;
  std::optional<std::string> caseSubject_;
  std::optional<std::string> dealName_;
  std::optional<std::string> eventTitle_;
  std::optional<std::string> productName_;
  std::optional<std::string> status_;
  std::optional<std::string> stage_;
  std::optional<std::string> solutionNumber_;
  std::optional<std::string> salixType_;
  std::optional<std::string> email_;
  std::optional<std::string> mobile_;
  std::optional<std::string> phone_;
  std::optional<std::string> notesTitle_;
  std::optional<std::string> notesContent_;
  // Held by pointer because json_fwd.hpp merely declares the JSON type, which rules out a member
  // by value. Copies of a record share the one dictionary, and const keeps any of them from
  // changing it for the others.
  std::shared_ptr<const nlohmann::json> resultDictionay_;
};

}  // namespace searchclient
