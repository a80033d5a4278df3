#pragma once

#include <optional>
#include <string>
#include <variant>

namespace searchclient {

// Why one item of a widget-data block could not be built. Only a missing field and a repeated
// identifier are ever produced; the other kinds name no field.
class WidgetDataErrorTypes {
 public:
  enum class Kind { MissingFieldError, DuplicateValueForTheField, DataTypeError, NilValueError };

  static WidgetDataErrorTypes missingField(std::string fieldName);
  static WidgetDataErrorTypes duplicateValue(std::string fieldName);
  explicit WidgetDataErrorTypes(Kind kind);

  Kind kind() const { return kind_; }
  const std::optional<std::string>& fieldName() const { return fieldName_; }

  bool operator==(const WidgetDataErrorTypes&) const = default;

 private:
  WidgetDataErrorTypes(Kind kind, std::optional<std::string> fieldName);

  Kind kind_;
  std::optional<std::string> fieldName_;
};

// An item built from one JSON object, or why it could not be.
template <typename Item>
using WidgetDataOutcome = std::variant<Item, WidgetDataErrorTypes>;

}  // namespace searchclient
