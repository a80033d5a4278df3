/*
 * Turns optional employee values into display text.
 */
#include "search_ui/Models/ViewModel/StaffaResultViewModel.h"

namespace searchkit {

std::string StaffaResultViewModel::getReportingToPKID() const {
  // A missing id becomes an empty string, not "-1" or "0".
  const auto pkid = staffaResult->getReportingToPKID();
  return pkid ? std::to_string(*pkid) : std::string();
}

std::string StaffaResultViewModel::fullName(const std::optional<std::string>& firstName,
                                            const std::optional<std::string>& lastName) {
  const auto first = orEmpty(firstName);
  const auto last = orEmpty(lastName);
  // The space is added only between two non-empty parts: "Ann" with no last name gives "Ann".
  if (!first.empty() && !last.empty()) return first + " " + last;
  return first.empty() ? last : first;
}

}  // namespace searchkit
