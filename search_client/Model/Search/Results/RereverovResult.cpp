/*
 * Builds results for items found through a rereverov. fromDictionary requires two ids as text, and
 * the private constructor then converts them to numbers and copies the remaining fields. The
 * preview code becomes an enum value on the way, so screens need not know the server's codes.
 */
#include "search_client/Model/Search/Results/RereverovResult.h"

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_client/Model/JSONFieldReader.h"
#include "search_client/Model/Search/Results/ResultListParser.h"

namespace searchclient {

SearchResultOutcome<RereverovResult> RereverovResult::fromDictionary(const nlohmann::json& dictionary) {
  const JSONFieldReader fields(dictionary);
  // Unlike a mere presence check, this one also turns away an id that is not text. With both ids
  // unusable, "rereverov_id" is the one reported.
  if (auto missing = fields.firstMissingText({"rereverov_id", "object_id"}))
    return SearchResultError::missingField(*missing);
  return std::shared_ptr<RereverovResult>(new RereverovResult(fields));
}

SearchResultList<RereverovResult> RereverovResult::rereverovResultsFromResponse(
    const nlohmann::json& results) {
  return ResultListParser::parse<RereverovResult>(results, KSClientServiceNameConstants::Rereverov);
}

// Two kinds of fallback are in use: title, summary, name and URL fields become the empty text,
// while the contact and department details stay absent. The wiki ids stay absent too, but the two
// required ids become -1 if their text is no number. dept_Name_ copies displayName_, so
// displayName_ must be declared before it in the class: members are initialised in declaration
// order, whatever the order of this list.
RereverovResult::RereverovResult(const JSONFieldReader& fields)
    : SearchResult(std::to_string(fields.base10("object_id").value_or(-1))),
      title_(fields.textOr("title", "")),
      summary_(fields.textOr("summary", "")),
      rereverovID_(fields.base10("rereverov_id").value_or(-1)),
      rereverovName_(fields.textOr("rereverov_name", "")),
      objectID_(fields.base10("object_id").value_or(-1)),
      URL_(fields.textOr("url", "")),
      wikiName_(fields.textOr("wikiname", "")),
      wikiID_(fields.base10("wikiid")),
      docID_(fields.base10("docid")),
      wikiCatagoryID_(fields.base10("wikicatid")),
      preViewType_(rereverovPreviewTypeFromServerCode(fields.text("ks_preview_type"))),
      contactName_(fields.text("contact_name")),
      contactLocation_(fields.text("location")),
      contactTelePhoneNo_(fields.text("telephone_no")),
      kSIndexTime_(fields.text("ks_index_time")),
      categoryType_(fields.text("category_type")),
      description_(fields.text("description")),
      kSDocType_(fields.text("ks_doc_type")),
      kSOrgID_(fields.text("ksoid")),
      department_(fields.text("department")),
      category_(fields.text("category")),
      email_(fields.text("email")),
      mobile_(fields.text("contact_number")),
      ContactExtension_(fields.text("contact_extension")),
      displayName_(fields.text("display_name")),
      job_Description_(fields.text("jobdescription")),
      dept_MailAlias_(fields.text("deptmailalias")),
      dept_Name_(displayName_),
      tribo_Group_(fields.text("tribogroup")),
      support_Extn_(fields.text("supportextn")),
      jabbro_Channel_(fields.text("jabbrochannel")),
      support_Mailalias_(fields.text("supportmailalias")) {}

}  // namespace searchclient
