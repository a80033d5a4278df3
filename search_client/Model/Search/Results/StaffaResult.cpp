/*
 * Builds employee records from the JSON objects of a reply. The list function hands the array and
 * the service key to ResultListParser, while fromDictionary checks the one required key and then
 * runs the private constructor. Some missing texts become a single space and others an empty
 * optional, depending on the field.
 */
#include "search_client/Model/Search/Results/StaffaResult.h"

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_client/Model/JSONFieldReader.h"
#include "search_client/Model/Search/Results/ResultListParser.h"

namespace searchclient {
namespace {

// The server writes a blank where it has no text to show.
constexpr const char* kBlank = " ";

// An empty optional from base10 would not tell a missing text from one that is no number, so the
// missing case is settled first, as -1.
std::optional<std::int64_t> kuidOf(const JSONFieldReader& fields) {
  if (!fields.text("kuid")) return -1;
  return fields.base10("kuid");
}

}  // namespace

SearchResultOutcome<StaffaResult> StaffaResult::fromDictionary(const nlohmann::json& dictionary) {
  const JSONFieldReader fields(dictionary);
  // Checked before construction, since the constructor would fill in a blank for the id and has no
  // way to return an error.
  if (auto missing = fields.firstMissing({"id"})) return SearchResultError::missingField(*missing);
  // std::make_shared cannot reach the private constructor, hence the plain new.
  return std::shared_ptr<StaffaResult>(new StaffaResult(fields));
}

SearchResultList<StaffaResult> StaffaResult::staffaResultsFromResponse(const nlohmann::json& results) {
  return ResultListParser::parse<StaffaResult>(results, KSClientServiceNameConstants::Staffa);
}

StaffaResult::StaffaResult(const JSONFieldReader& fields)
    : SearchResult(fields.textOr("id", kBlank)),
      staffaID_(fields.textOr("id", kBlank)),
      empID_(fields.textOr("empid", kBlank)),
      kuid_(kuidOf(fields)),
      firstName_(fields.decodedText("empFname")),
      lastName_(fields.decodedText("empLname")),
      email_(fields.nonEmptyText("mailid")),
      extn_(fields.nonEmptyText("extn")),
      photoURL_(fields.textOr("photo", kBlank)),
      mobile_(fields.nonEmptyText("mobile")),
      departmentName_(fields.decodedText("deptname")),
      location_(fields.nonEmptyText("location")),
      designation_(fields.decodedText("desgname")),
      // Any text but "true", "false" included, counts as another organisation.
      isSameOrg_(fields.isTrueText("issameorg")),
      reportingToFirstName_(fields.text("reportFname")),
      reportingToLastName_(fields.text("reportLname")),
      reportingToPKID_(fields.base10("reportpkid")),
      teamMailID_(fields.nonEmptyText("deptmail")) {}

}  // namespace searchclient
