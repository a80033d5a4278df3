#pragma once

#include <optional>
#include <string>

namespace searchkit {

// One filter choice of a stored query state.
struct FilterData {
  FilterData() = default;
  FilterData(std::string filterKey, std::string filterValue, bool isSelected = false)
      : isSelected(isSelected), filterKey(std::move(filterKey)), filterValue(std::move(filterValue)) {}

  bool isSelected = false;
  std::string filterKey = {};
  std::string filterValue = {};
  std::optional<std::string> extraInfo = std::nullopt;

  bool operator==(const FilterData&) const = default;
};

}  // namespace searchkit
