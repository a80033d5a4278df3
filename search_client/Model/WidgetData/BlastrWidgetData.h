#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace searchclient {

enum class BlastrModuleType { campaign = 1, subscriber = 2, list = 3, other = 4 };

std::int64_t getModuleID(BlastrModuleType type);
std::string_view getModuleName(BlastrModuleType type);
// Absent for anything but 1 to 4.
std::optional<BlastrModuleType> blastrModuleTypeFromRawValue(std::int64_t value);

struct BlastrWidgetData {
  // In the list's order, duplicates kept.
  std::vector<BlastrModuleType> modules;

  // The server writes "Subcribers"; any text it does not name is `other`.
  static BlastrWidgetData fromModuleList(const std::vector<std::string>& moduleList);
};

}  // namespace searchclient
