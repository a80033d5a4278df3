/*
 * Builds error values that pair a kind with an optional field name. The two factories go through
 * the private constructor, which takes a name.
 */
#include "search_client/Model/WidgetData/WidgetDataErrorTypes.h"

#include <utility>

namespace searchclient {

WidgetDataErrorTypes WidgetDataErrorTypes::missingField(std::string fieldName) {
  return {Kind::MissingFieldError, std::move(fieldName)};
}

WidgetDataErrorTypes WidgetDataErrorTypes::duplicateValue(std::string fieldName) {
  return {Kind::DuplicateValueForTheField, std::move(fieldName)};
}

// The public way in leaves the name absent, so callers that read fieldName() must test it first.
WidgetDataErrorTypes::WidgetDataErrorTypes(Kind kind) : WidgetDataErrorTypes(kind, std::nullopt) {}

WidgetDataErrorTypes::WidgetDataErrorTypes(Kind kind, std::optional<std::string> fieldName)
    : kind_(kind), fieldName_(std::move(fieldName)) {}

}  // namespace searchclient
