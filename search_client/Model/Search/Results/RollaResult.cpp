/*
 * Turns address book items into RollaResult records: the list function hands the items to
 * ResultListParser, which calls fromDictionary() on each, and that checks the key before it
 * constructs.
 */
#include "search_client/Model/Search/Results/RollaResult.h"

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_client/Model/JSONFieldReader.h"
#include "search_client/Model/Search/Results/ResultListParser.h"

namespace searchclient {

SearchResultOutcome<RollaResult> RollaResult::fromDictionary(const nlohmann::json& dictionary) {
  const JSONFieldReader fields(dictionary);
  // Checked before construction because the constructor cannot report a failure; it would fall
  // back to -1.
  if (auto missing = fields.firstMissing({"contact_id"})) return SearchResultError::missingField(*missing);
  // std::make_shared cannot reach the private constructor, hence the plain new.
  return std::shared_ptr<RollaResult>(new RollaResult(fields));
}

SearchResultList<RollaResult> RollaResult::rollaResultsFromResponse(const nlohmann::json& results) {
  return ResultListParser::parse<RollaResult>(results, KSClientServiceNameConstants::Rolla);
}

// A contact_id that is present but yields no decimal integer passes the check and gives
// contactsID_ -1 and the entity id "-1".
RollaResult::RollaResult(const JSONFieldReader& fields)
    : SearchResult(std::to_string(fields.base10("contact_id").value_or(-1))),
      contactsID_(fields.base10("contact_id").value_or(-1)),
      accountID_(fields.base10("account_id").value_or(-1)),
      fullName_(fields.decodedText("full_name")),
      emailAddress_(fields.nonEmptyText("email_address")),
      mobileNumber_(fields.nonEmptyText("mobile_number")),
      serviceName_(fields.textOr("service", "")),
      contactsType_(fields.textOr("type_of_contact", "")),
      photoURL_(fields.text("photo")),
      usageCount_(fields.base10("usage_count")),
      stampURL_(fields.text("stamp")) {}

}  // namespace searchclient
