#pragma once

#include <string>
#include <vector>

namespace searchkit {

// One row of a person card.
struct DataLabelAndValue {
  std::string dataLabel;
  std::string dataValue;

  bool operator==(const DataLabelAndValue&) const = default;
};

// The rows of a person card, in order.
struct CallOutResult {
  std::vector<DataLabelAndValue> keyValuepair;
};

// The labels a person card places by field; rows with other labels show as they are.
struct CallOutFields {
  static std::string employeeID();
  static std::string emailID();
  static std::string mobileNumber();
  static std::string seatLocation();
  static std::string extension();
  static std::string reportingTo();
  static std::string departmentEmail();
  static constexpr const char* kuid = "kuid";
  static constexpr const char* name = "name";
  static constexpr const char* photoURL = "photoURL";
  static constexpr const char* departmentName = "departmentName";
  static constexpr const char* designation = "designation";
  static constexpr const char* description = "Description";
  static constexpr const char* supportExtension = "Support Extn";
  static constexpr const char* triboGroup = "Tribo Group";
  static constexpr const char* jabbroChannel = "Jabbro Channel";
  static constexpr const char* supportEmail = "Support Email";
  static constexpr const char* telePhone = "TelePhone No";
  static constexpr const char* address = "Address";
  static constexpr const char* jobDescription = "Job description";
};

}  // namespace searchkit
