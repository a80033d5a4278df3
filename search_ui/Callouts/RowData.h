#pragma once

#include <string>

namespace searchkit {

// What a detail row's value is, which decides how tapping it acts.
enum class RowDataType { RawData, PhoneNumber, Email };

// One row of a card with its kind.
class RowData {
 public:
  explicit RowData(std::string withLabelText) : rowLabelText(std::move(withLabelText)) {}

  std::string rowLabelText;
  std::string rowDataText;
  RowDataType dataType = RowDataType::RawData;
};

}  // namespace searchkit
