#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace searchkit {

// One filter choice of a stored query state: a key with either a value or a map of extra texts.
struct FilterData {
  using ExtraInfo = std::map<std::string, std::string>;

  FilterData() = default;
  FilterData(std::string filterKey, std::string filterValue)
      : FilterData(std::move(filterKey), std::move(filterValue), false) {}
  FilterData(std::string filterKey, std::string filterValue, bool isSelected)
      : isSelected(isSelected), filterKey(std::move(filterKey)), filterValue(std::move(filterValue)) {}
  FilterData(std::string filterKey, std::optional<ExtraInfo> extraInfo)
      : FilterData(std::move(filterKey), std::move(extraInfo), false) {}
  FilterData(std::string filterKey, std::optional<ExtraInfo> extraInfo, bool isSelected)
      : isSelected(isSelected), filterKey(std::move(filterKey)), extraInfo(std::move(extraInfo)) {}

  bool isSelected = false;
  std::string filterKey;
  std::string filterValue;
  std::optional<ExtraInfo> extraInfo;

  bool operator==(const FilterData&) const = default;
};

}  // namespace searchkit
