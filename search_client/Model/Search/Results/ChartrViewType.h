#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace searchclient {

// The kinds of view of the reporting service.
enum class ChartrViewType {
  dashboard = 1,
  table = 2,
  pivot = 3,
  analysisView = 4,
  queryTable = 5,
  summaryView = 6,
  report = 7,
  other = 8,
};

std::int64_t rawValue(ChartrViewType type);
// Absent for anything but 1 to 8.
std::optional<ChartrViewType> chartrViewTypeFromRawValue(std::int64_t value);
// The kind a view's "ty" text names, compared exactly; `other` for any other text and for none.
ChartrViewType chartrViewTypeFromText(const std::optional<std::string>& text);

}  // namespace searchclient
