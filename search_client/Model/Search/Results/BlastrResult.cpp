/*
 * Builds campaign, subscriber and mailing-list records from JSON through one constructor. No key
 * is required, so the fields a dictionary does not supply stay empty. A whole response goes to the
 * shared list parser together with the service name.
 */
#include "search_client/Model/Search/Results/BlastrResult.h"

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_client/Model/JSONFieldReader.h"
#include "search_client/Model/Search/Results/ResultListParser.h"

namespace searchclient {
namespace {

// The order of the keys decides the id: with no campaign time, a created_time of 500 and a
// contacts_id of 7, the id is "500".
std::string entityIDOf(const JSONFieldReader& fields) {
  for (const char* key : {"campaign_created_time", "created_time", "contacts_id"}) {
    if (auto number = fields.base10(key)) return std::to_string(*number);
  }
  // Records with none of the three numbers share this id and therefore compare equal.
  return "0";
}

}  // namespace

SearchResultOutcome<BlastrResult> BlastrResult::fromDictionary(const nlohmann::json& dictionary) {
  return std::shared_ptr<BlastrResult>(new BlastrResult(JSONFieldReader(dictionary)));
}

SearchResultList<BlastrResult> BlastrResult::blastrResultsFromResponse(const nlohmann::json& results) {
  return ResultListParser::parse<BlastrResult>(results, KSClientServiceNameConstants::Blastr);
}

// The base is built before the members, so the id is worked out from the dictionary and not from
// the fields below.
BlastrResult::BlastrResult(const JSONFieldReader& fields)
    : SearchResult(entityIDOf(fields)),
      campaignCreatedTime_(fields.base10("campaign_created_time")),
      campaignType_(fields.notNullText("campaigntype")),
      campaignStatus_(fields.notNullText("campaign_status")),
      campaignEmailName_(fields.notNullText("email_name")),
      campaignKey_(fields.text("campaign_key")),
      campaignPreview_(fields.notNullText("campaign_preview")),
      subFirstName_(fields.nonEmptyNotNullText("firstname")),
      subPhone_(fields.notNullText("phone")),
      subContactID_(fields.base10("contacts_id")),
      subCompanyName_(fields.notNullText("companyname")),
      subLastName_(fields.nonEmptyNotNullText("lastname")),
      subContact_Email_(fields.notNullText("contact_email")),
      listOwner_(fields.notNullText("owner")),
      listCreatedTime_(fields.base10("created_time")),
      listdesc_(fields.notNullText("listdesc")),
      listKey_(fields.text("listkey")),
      listName_(fields.notNullText("listname")) {}

}  // namespace searchclient
