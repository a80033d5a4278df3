#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace searchclient {

// The e-mail campaign service's modules a user may search.
enum class BlastrModuleType { campaign = 1, subscriber = 2, list = 3, other = 4 };

std::int64_t getModuleID(BlastrModuleType type);
std::string_view getModuleName(BlastrModuleType type);
// Absent for anything but 1 to 4.
std::optional<BlastrModuleType> blastrModuleTypeFromRawValue(std::int64_t value);
// The server writes "Subcribers"; any text it does not name is `other`.
BlastrModuleType blastrModuleTypeFromModuleText(std::string_view text);

}  // namespace searchclient
