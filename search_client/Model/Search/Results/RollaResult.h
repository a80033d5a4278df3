/*
 * Holds one address book entry as a read-only record, obtained through the static functions
 * because the constructor is private. Numbers that identify something fall back to -1, and the
 * service and contact type to the empty text, while the remaining fields stay optional. The
 * get-prefixed functions return copies of what the plain accessors expose.
 */
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "search_client/Model/Search/Results/SearchResult.h"
#include "search_client/Model/Search/Results/SearchResultError.h"
#include "search_client/Model/Search/Results/SearchResultList.h"

namespace searchclient {

// Named here just for the constructor's reference parameter.
class JSONFieldReader;

// An entry of the user's address book. The entity id is the contact id in decimal.
class RollaResult : public SearchResult {
 public:
  // Fails naming "contact_id" when absent.
  static SearchResultOutcome<RollaResult> fromDictionary(const nlohmann::json& dictionary);
  static SearchResultList<RollaResult> rollaResultsFromResponse(const nlohmann::json& results);

  std::int64_t contactsID() const { return contactsID_; }
  // Reads -1 when the item gave no usable account id.
  std::int64_t accountID() const { return accountID_; }
  // Passed through the reader's text decoding, unlike the other texts of this record.
  const std::optional<std::string>& fullName() const { return fullName_; }
  // An empty address counts as absent, so a present value has at least one character; the same
  // holds for mobileNumber().
  const std::optional<std::string>& emailAddress() const { return emailAddress_; }
  const std::optional<std::string>& mobileNumber() const { return mobileNumber_; }
  // The empty text, not an absent value, when the item named no service.
  const std::string& serviceName() const { return serviceName_; }
  const std::string& contactsType() const { return contactsType_; }
  const std::optional<std::string>& photoURL() const { return photoURL_; }
  // Left absent instead of becoming -1 as the ids do.
  const std::optional<std::int64_t>& usageCount() const { return usageCount_; }
  const std::optional<std::string>& stampURL() const { return stampURL_; }

  std::optional<std::string> getFullName() const { return fullName_; }
  std::optional<std::string> getEmail() const { return emailAddress_; }
  std::optional<std::string> getMobileNum() const { return mobileNumber_; }
  std::optional<std::string> getPhotoURL() const { return photoURL_; }
  std::int64_t getAccountID() const { return accountID_; }

  // Two entries with the same contact id are equal whatever their account, name or address.
  bool operator==(const RollaResult& other) const { return contactsID_ == other.contactsID_; }

 private:
  explicit RollaResult(const JSONFieldReader& fields);

  // Holds as a number the id that the base class keeps as decimal text: 42 here is "42" there.
  std::int64_t contactsID_;
  std::int64_t accountID_;
  std::optional<std::string> fullName_;
  std::optional<std::string> emailAddress_;
  std::optional<std::string> mobileNumber_;
  std::string serviceName_;
  std::string contactsType_;
  std::optional<std::string> photoURL_;
  std::optional<std::int64_t> usageCount_;
  std::optional<std::string> stampURL_;
};

}  // namespace searchclient
