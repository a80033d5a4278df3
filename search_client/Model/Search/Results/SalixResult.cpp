/*
 * Turns customer-relationship items of any module into SalixResult records. One constructor reads
 * the fields of all modules, so those that a record's module does not have stay absent. It also
 * copies the whole dictionary into the record, which getValueFor() later searches for fields
 * without a member of their own.
 */
#include "search_client/Model/Search/Results/SalixResult.h"

#include <nlohmann/json.hpp>

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_client/Model/JSONFieldReader.h"
#include "search_client/Model/Search/Results/ResultListParser.h"

namespace searchclient {

SearchResultOutcome<SalixResult> SalixResult::fromDictionary(const nlohmann::json& dictionary) {
  const JSONFieldReader fields(dictionary);
  // The sole required key; every other field has a fallback or may be absent.
  if (auto missing = fields.firstMissing({"id"})) return SearchResultError::missingField(*missing);
  // The dictionary goes along with the reader because the constructor keeps a copy of it.
  return std::shared_ptr<SalixResult>(new SalixResult(fields, dictionary));
}

SearchResultList<SalixResult> SalixResult::salixResultsFromResponse(const nlohmann::json& results) {
  return ResultListParser::parse<SalixResult>(results, KSClientServiceNameConstants::Salix);
}

// The call title and the case subject both come from "Subject". caseSubject_ copies callsTitle_,
// which works because callsTitle_ is declared earlier and is therefore initialised first. The two
// note keys are spelled with a space, not with an underscore like the other compound keys.
SalixResult::SalixResult(const JSONFieldReader& fields, const nlohmann::json& dictionary)
    : SearchResult(std::to_string(fields.base10("id").value_or(-1))),
      entID_(fields.base10("id").value_or(-1)),
      moduleName_(fields.textOr("mod", "")),
      name_(fields.decodedText("Full_Name")),
      callsTitle_(fields.decodedText("Subject")),
      accountName_(fields.decodedText("Account_Name")),
      campaignName_(fields.decodedText("Campaign_Name")),
      solutionTitle_(fields.decodedText("Solution_Title")),
      caseSubject_(callsTitle_),
      dealName_(fields.decodedText("Deal_Name")),
      eventTitle_(fields.decodedText("Event_Title")),
      productName_(fields.decodedText("Product_Name")),
      status_(fields.decodedText("Status")),
      stage_(fields.decodedText("Stage")),
      solutionNumber_(fields.nonEmptyText("Solution_Number")),
      salixType_(fields.nonEmptyText("Type")),
      email_(fields.nonEmptyText("Email")),
      mobile_(fields.nonEmptyText("Mobile")),
      phone_(fields.nonEmptyText("Phone")),
      notesTitle_(fields.decodedText("Note Title")),
      notesContent_(fields.decodedText("Note Content")),
      resultDictionay_(std::make_shared<const nlohmann::json>(dictionary)) {}

// Wraps the kept dictionary in a temporary reader; the returned text is a value and does not
// depend on it.
std::optional<std::string> SalixResult::getValueFor(const std::string& dataType) const {
  return JSONFieldReader(*resultDictionay_).nonEmptyText(dataType.c_str());
}

}  // namespace searchclient
