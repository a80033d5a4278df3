/*
 * Holds one employee record, filled once by a private constructor and read-only to callers
 * afterwards. A single record comes from fromDictionary, which can return an error in its place,
 * and a whole list from staffaResultsFromResponse. Callers read strings and optionals either by
 * const reference, through accessors named after the field, or as copies, through the get methods.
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

// The reader appears here only as a reference parameter, so a declaration is enough and users of
// this header need not include its definition.
class JSONFieldReader;

// An employee of the HR service. The entity id is the "id" text, but two records are the same
// employee when their employee ids match.
class StaffaResult : public SearchResult {
 public:
  // Fails naming "id" when absent.
  static SearchResultOutcome<StaffaResult> fromDictionary(const nlohmann::json& dictionary);
  // Takes the JSON list of a reply's items; the returned list carries failed entries separately
  // from the built records.
  static SearchResultList<StaffaResult> staffaResultsFromResponse(const nlohmann::json& results);

  // A single space when the server sent no text.
  const std::string& staffaID() const { return staffaID_; }
  // A single space when the server sent no text. This is the value that equality compares.
  const std::string& empID() const { return empID_; }
  // -1 when the server sent no text; absent when the text is no number.
  const std::optional<std::int64_t>& kuid() const { return kuid_; }
  const std::optional<std::string>& firstName() const { return firstName_; }
  const std::optional<std::string>& lastName() const { return lastName_; }
  // Unlike the id fields and the photo, a missing address is an empty optional and not a blank.
  const std::optional<std::string>& email() const { return email_; }
  // The telephone extension.
  const std::optional<std::string>& extn() const { return extn_; }
  // A single space when the server sent no text, so testing for an empty string does not detect a
  // missing photo.
  const std::string& photoURL() const { return photoURL_; }
  const std::optional<std::string>& mobile() const { return mobile_; }
  const std::optional<std::string>& departmentName() const { return departmentName_; }
  // The seating location.
  const std::optional<std::string>& location() const { return location_; }
  const std::optional<std::string>& designation() const { return designation_; }
  bool isSameOrg() const { return isSameOrg_; }
  const std::optional<std::string>& reportingToFirstName() const { return reportingToFirstName_; }
  const std::optional<std::string>& reportingToLastName() const { return reportingToLastName_; }
  // Has no -1 case, unlike kuid: without a readable number it is empty.
  const std::optional<std::int64_t>& reportingToPKID() const { return reportingToPKID_; }
  const std::optional<std::string>& teamMailID() const { return teamMailID_; }

  // The get methods return copies, which may outlive the record. The references returned by the
  // accessors above are valid only as long as the record is.
  std::string getEmpID() const { return empID_; }
  std::optional<std::string> getMobileNum() const { return mobile_; }
  std::optional<std::string> getEmail() const { return email_; }
  std::optional<std::string> getExtensionNum() const { return extn_; }
  std::optional<std::string> getFirstName() const { return firstName_; }
  std::optional<std::string> getLastName() const { return lastName_; }
  std::optional<std::string> getSeatingLocation() const { return location_; }
  std::optional<std::string> getReportingToFirstName() const { return reportingToFirstName_; }
  std::optional<std::string> getReportingToLastName() const { return reportingToLastName_; }
  std::optional<std::int64_t> getReportingToPKID() const { return reportingToPKID_; }
  std::optional<std::string> getTeamEmail() const { return teamMailID_; }
  // Keeps the two cases of kuid apart, so a has_value() check alone still lets -1 through.
  std::optional<std::int64_t> getEmpKUID() const { return kuid_; }
  std::optional<std::string> getDepartment() const { return departmentName_; }
  std::optional<std::string> getDesignation() const { return designation_; }
  bool getIsSameOrg() const { return isSameOrg_; }
  std::string getPhotoURL() const { return photoURL_; }

  // The entity id plays no part here. Two records without an employee id both hold a single space
  // and therefore compare equal.
  bool operator==(const StaffaResult& other) const { return empID_ == other.empID_; }

 private:
  // Private so that a record is made through fromDictionary, which has checked for "id" by then.
  explicit StaffaResult(const JSONFieldReader& fields);

  // Read from the same key as the entity id passed to the base class, so the two hold the same
  // text.
  std::string staffaID_;
  std::string empID_;
  std::optional<std::int64_t> kuid_;
  std::optional<std::string> firstName_;
  std::optional<std::string> lastName_;
  std::optional<std::string> email_;
  std::optional<std::string> extn_;
  std::string photoURL_;
  std::optional<std::string> mobile_;
  std::optional<std::string> departmentName_;
  std::optional<std::string> location_;
  std::optional<std::string> designation_;
  bool isSameOrg_;
  std::optional<std::string> reportingToFirstName_;
  std::optional<std::string> reportingToLastName_;
  std::optional<std::int64_t> reportingToPKID_;
  std::optional<std::string> teamMailID_;
};

}  // namespace searchclient
