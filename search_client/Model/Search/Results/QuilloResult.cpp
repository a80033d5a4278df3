/*
 * Builds mail results from reply items. fromDictionary checks that the message and account keys
 * are there, then the private constructor reads the fields, using -1 for numbers, false for flags
 * and empty or absent texts where a value cannot be read.
 */
#include "search_client/Model/Search/Results/QuilloResult.h"

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_client/Model/JSONFieldReader.h"
#include "search_client/Model/Search/Results/ResultListParser.h"

namespace searchclient {

SearchResultOutcome<QuilloResult> QuilloResult::fromDictionary(const nlohmann::json& dictionary) {
  const JSONFieldReader fields(dictionary);
  // The order of the keys decides the error: an item lacking both is reported for "message_id".
  if (auto missing = fields.firstMissing({"message_id", "account_id"}))
    return SearchResultError::missingField(*missing);
  return std::shared_ptr<QuilloResult>(new QuilloResult(fields));
}

SearchResultList<QuilloResult> QuilloResult::quilloResultsFromResponse(const nlohmann::json& results) {
  return ResultListParser::parse<QuilloResult>(results, KSClientServiceNameConstants::Quillo);
}

// "message_id" is read twice, once for the base class's decimal text and once for messageID_; both
// reads need the same fallback to stay in step.
QuilloResult::QuilloResult(const JSONFieldReader& fields)
    : SearchResult(std::to_string(fields.base10("message_id").value_or(-1))),
      messageID_(fields.base10("message_id").value_or(-1)),
      subject_(fields.decodedText("subject")),
      senderName_(fields.textOr("sender_name", "")),
      folderName_(fields.textOr("folder_name", "")),
      folderID_(fields.base10("folder_id").value_or(-1)),
      fromAddress_(fields.textOr("from_address", "")),
      mailSummary_(fields.decodedText("mail_summary")),
      receivedTime_(fields.number("received_time").value_or(-1)),
      accountID_(fields.base10("account_id").value_or(-1)),
      isMailUnRead_(fields.boolean("is_mail_unread").value_or(false)),
      hasAttachments_(fields.boolean("has_attachment").value_or(false)) {}

}  // namespace searchclient
