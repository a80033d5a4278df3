#pragma once

#include <optional>
#include <string>

#include "search_ui/Filters/DateFilterType.h"

namespace searchkit {

// One date choice, "d-M-yyyy" dates where the kind has them. Carries a date module's default into
// its constructor.
struct DateFilterNameAndValueModule {
  DateFilterNameAndValueModule(DateFilterType dateType, std::optional<std::string> fromvalue,
                               std::optional<std::string> toValue)
      : dateType(dateType), fromDateValue(std::move(fromvalue)), toDateValue(std::move(toValue)) {}

  DateFilterType dateType;
  std::optional<std::string> fromDateValue;
  std::optional<std::string> toDateValue;
};

}  // namespace searchkit
