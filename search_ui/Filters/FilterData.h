#pragma once

#include <optional>
#include <string>

namespace searchkit {

// One filter choice of a stored query state.
struct FilterData {
  bool isSelected = false;
  std::string filterKey = {};
  std::string filterValue = {};
  std::optional<std::string> extraInfo = std::nullopt;

  bool operator==(const FilterData&) const = default;
};

}  // namespace searchkit
