#pragma once

#include <optional>
#include <string>
#include <vector>

namespace searchkit {

// One row of a person card or record callout.
struct DataLabelAndValue {
  std::string dataLabel;
  std::string dataValue;

  bool operator==(const DataLabelAndValue&) const = default;
};

// The value of the first row labelled exactly `key`; none when no row is.
std::optional<std::string> vauleFor(const std::vector<DataLabelAndValue>& rows, const std::string& key);

// The rows of a person card, in display order.
struct CallOutResult {
  std::vector<DataLabelAndValue> keyValuepair;
};

// The labels a person card places by field; rows with other labels show as they are.
class CallOutFields {
 public:
  enum Field {
    employeeId,
    emailId,
    kuid,
    mobileNumber,
    seatLocation,
    extensionNumber,
    name,
    phone,
    photoURL,
    departmentName,
    designation,
    reportingTo,
    departmentEmail,
    descriptionText,
    supportExtension,
    triboGroup,
    jabbroChannel,
    supportEmail,
  };

  constexpr CallOutFields(Field field)
      : field_(field) {}  // NOLINT(google-explicit-constructor): a member is a value
  constexpr operator Field() const { return field_; }  // NOLINT(google-explicit-constructor)

  // The label text; eight are localised, read once and kept.
  std::string description() const;
  // The member whose label is exactly `description`. Members are tried in a fixed order, so where
  // two labels translate alike the earlier wins (mobile before phone).
  static std::optional<CallOutFields> typeFor(const std::string& description);

 private:
  Field field_;
};

}  // namespace searchkit
