/*
 * Holds one mail message as values set once by the private constructor and not changed by any
 * method here. The static factories create it, and two sets of accessors read the same fields, one
 * of them returning copies of the texts.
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

class JSONFieldReader;

// A message of the mail service. The entity id is the message id in decimal.
class QuilloResult : public SearchResult {
 public:
  // Fails naming "message_id", then "account_id", when absent.
  static SearchResultOutcome<QuilloResult> fromDictionary(const nlohmann::json& dictionary);
  static SearchResultList<QuilloResult> quilloResultsFromResponse(const nlohmann::json& results);

  std::int64_t messageID() const { return messageID_; }
  // Absent when no subject could be read, whereas senderName(), folderName() and fromAddress() use
  // the empty text for that. The reference lives only as long as this result.
  const std::optional<std::string>& subject() const { return subject_; }
  const std::string& senderName() const { return senderName_; }
  const std::string& folderName() const { return folderName_; }
  // -1 when the reply gave no usable folder id.
  std::int64_t folderID() const { return folderID_; }
  const std::string& fromAddress() const { return fromAddress_; }
  const std::optional<std::string>& mailSummary() const { return mailSummary_; }
  // -1 when unknown, so test for it before sorting or showing a date.
  std::int64_t receivedTime() const { return receivedTime_; }
  std::int64_t accountID() const { return accountID_; }
  // False also when the reply did not say, so false does not prove that the mail was read.
  bool isMailUnRead() const { return isMailUnRead_; }
  bool hasAttachments() const { return hasAttachments_; }

  std::int64_t getAccountID() const { return accountID_; }
  // Returns a copy, which stays usable after the result is gone.
  std::optional<std::string> getMailSubject() const { return subject_; }
  std::optional<std::string> getMailSummary() const { return mailSummary_; }
  std::string getFromAddress() const { return fromAddress_; }
  std::int64_t getMsgTime() const { return receivedTime_; }
  bool doesHaveAttachments() const { return hasAttachments_; }
  std::string getFolderName() const { return folderName_; }
  std::int64_t getFolderID() const { return folderID_; }
  bool getIsMailUnread() const { return isMailUnRead_; }

  // Only the message id counts: two results for message 7 are equal even if one is unread and the
  // other read.
  bool operator==(const QuilloResult& other) const { return messageID_ == other.messageID_; }

 private:
  // Private, so that fromDictionary can check the required keys first.
  explicit QuilloResult(const JSONFieldReader& fields);

  std::int64_t messageID_;
  std::optional<std::string> subject_;
  std::string senderName_;
  std::string folderName_;
  std::int64_t folderID_;
  std::string fromAddress_;
  std::optional<std::string> mailSummary_;
  std::int64_t receivedTime_;
  std::int64_t accountID_;
  bool isMailUnRead_;
  bool hasAttachments_;
};

}  // namespace searchclient
