#include "search_ui/Callouts/CallOutResult.h"

#include "search_ui/Constants/I18NUtil.h"

namespace searchkit {

std::string CallOutFields::employeeID() {
  return I18NUtil::localised("searchsdk_callout_staffa_employee_id", "Employee ID");
}
std::string CallOutFields::emailID() { return I18NUtil::localised("searchsdk_callout_staffa_email_id", "Email"); }
std::string CallOutFields::mobileNumber() {
  return I18NUtil::localised("searchsdk_callout_staffa_mobile_number", "Mobile");
}
std::string CallOutFields::seatLocation() {
  return I18NUtil::localised("searchsdk_callout_staffa_seat_location", "Seating Location");
}
std::string CallOutFields::extension() { return I18NUtil::localised("searchsdk_callout_staffa_extension", "Extension"); }
std::string CallOutFields::reportingTo() {
  return I18NUtil::localised("searchsdk_callout_staffa_reporting_to", "Reporting To");
}
std::string CallOutFields::departmentEmail() {
  return I18NUtil::localised("searchsdk_callout_staffa_department_email", "Department Email");
}

}  // namespace searchkit
