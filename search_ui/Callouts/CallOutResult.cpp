/*
 * Turns the labels of person-card rows into values and fields. A lookup by label scans the rows in
 * order, while the two members of the field class convert between a field and its label text in
 * both directions. `typeFor` has no table of its own: it asks `description` for each candidate's
 * text and compares, so the two directions cannot drift apart.
 */
#include "search_ui/Callouts/CallOutResult.h"

#include <array>
#include <utility>

#include "search_ui/Constants/I18NUtil.h"

namespace searchkit {

// A linear scan, so with duplicates the order of the rows decides: for A=1, B=2, A=3 the key A
// gives 1. A matching row with an empty value still gives a value, an empty string, which callers
// can tell from none.
std::optional<std::string> vauleFor(const std::vector<DataLabelAndValue>& rows, const std::string& key) {
  for (const auto& row : rows) {
    if (row.dataLabel == key) return row.dataValue;
  }
  return std::nullopt;
}

// With no default case, a new field needs its own case here, and an entry in the order list of
// `typeFor` to be found by its label. A number that is no member falls out of the switch and gives
// an empty string.
std::string CallOutFields::description() const {
  using Staffa = I18NUtil::CalloutVC::Staffa;
  switch (field_) {
    case employeeId:
      return Staffa::EmployeeId();
    case emailId:
      return Staffa::EmailId();
    case kuid:
      return "kuid";
    case mobileNumber:
      return Staffa::MobileNo();
    case seatLocation:
      return Staffa::SeatLocation();
    case extensionNumber:
      return Staffa::Extension();
    case name:
      return "name";
    case phone:
      return I18NUtil::CalloutVC::Blastr::Phone();
    case photoURL:
      return "photoURL";
    case departmentName:
      return "departmentName";
    case designation:
      return "designation";
    case reportingTo:
      return Staffa::ReportingTo();
    case departmentEmail:
      return Staffa::DepartmentEmail();
    case descriptionText:
      return "Description";
    case supportExtension:
      return "Support Extn";
    case triboGroup:
      return "Tribo Group";
    case jabbroChannel:
      return "Jabbro Channel";
    case supportEmail:
      return "Support Email";
  }
  return {};
}

std::optional<CallOutFields> CallOutFields::typeFor(const std::string& description) {
  // Not the declaration order: phone after the description, the channel before the group.
  static constexpr std::array kOrder{
      employeeId,       emailId,        kuid,        mobileNumber, seatLocation,    extensionNumber, name,
      photoURL,         departmentName, designation, reportingTo,  departmentEmail, descriptionText, phone,
      supportExtension, jabbroChannel,  triboGroup,  supportEmail};
  // Comparison is exact, including case: "Tribo Group" finds `triboGroup`, "tribo group" finds
  // nothing.
  for (const Field field : kOrder) {
    if (CallOutFields(field).description() == description) return CallOutFields(field);
  }
  return std::nullopt;
}

}  // namespace searchkit
