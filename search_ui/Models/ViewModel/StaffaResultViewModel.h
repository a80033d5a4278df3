/*
 * Presents an employee record to the rows as plain values. Most optional texts pass through
 * orEmpty, so callers test for an empty string and not for a missing value. Each getter reads the
 * shared record when called; nothing is cached.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "search_client/Model/Search/Results/StaffaResult.h"
#include "search_ui/Models/ViewModel/ResultViewModel.h"

namespace searchkit {

// A row of an employee of the HR service.
class StaffaResultViewModel : public ResultViewModel {
 public:
  // The base class is initialised before the member, so the id is read before the pointer is moved
  // away. The result must not be null.
  explicit StaffaResultViewModel(std::shared_ptr<const searchclient::StaffaResult> result)
      : ResultViewModel(result->entityID()), staffaResult(std::move(result)) {}

  std::string getEmpID() const { return staffaResult->getEmpID(); }
  std::string getMobileNum() const { return orEmpty(staffaResult->getMobileNum()); }
  std::string getEmailAddress() const { return orEmpty(staffaResult->getEmail()); }
  std::string getExtensionNum() const { return orEmpty(staffaResult->getExtensionNum()); }
  std::string getSeatLocation() const { return orEmpty(staffaResult->getSeatingLocation()); }
  std::string getFullName() const {
    return fullName(staffaResult->getFirstName(), staffaResult->getLastName());
  }
  // A missing id becomes -1, so callers cannot tell it from a stored -1.
  std::int64_t getEmpKUID() const { return staffaResult->getEmpKUID().value_or(-1); }
  bool isPartofSameOrg() const { return staffaResult->isSameOrg(); }
  std::string getPhotoURL() const { return staffaResult->getPhotoURL(); }
  std::string getDepartmentName() const { return orEmpty(staffaResult->getDepartment()); }
  std::string getDesignation() const { return orEmpty(staffaResult->getDesignation()); }
  std::string getTeamEmailAddress() const { return orEmpty(staffaResult->getTeamEmail()); }
  std::string getReportingToPKID() const;
  std::string getReportingToName() const {
    return fullName(staffaResult->getReportingToFirstName(), staffaResult->getReportingToLastName());
  }

  // The row shares ownership of the record, and the const pointer keeps it on the same record for
  // life.
  const std::shared_ptr<const searchclient::StaffaResult> staffaResult;

 private:
  // "First Last", or whichever of the two is not empty.
  static std::string fullName(const std::optional<std::string>& firstName,
                              const std::optional<std::string>& lastName);
};

}  // namespace searchkit
