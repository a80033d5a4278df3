/*
 * Converts view kinds to and from raw numbers and finds the kind for a type text in a fixed table.
 */
#include "search_client/Model/Search/Results/ChartrViewType.h"

#include <array>
#include <string_view>

namespace searchclient {
namespace {

struct Kind {
  std::string_view text;
  ChartrViewType type;
};

// Holds no row for `other`, which is the answer when the search fails. A new kind needs a row
// here, and the array size and the range check below must grow with it.
constexpr std::array<Kind, 7> kKinds = {{
    {"Dashboard", ChartrViewType::dashboard},
    {"Table", ChartrViewType::table},
    {"Pivot", ChartrViewType::pivot},
    {"AnalysisView", ChartrViewType::analysisView},
    {"QueryTable", ChartrViewType::queryTable},
    {"SummaryView", ChartrViewType::summaryView},
    {"Report", ChartrViewType::report},
}};

}  // namespace

std::int64_t rawValue(ChartrViewType type) { return static_cast<std::int64_t>(type); }

std::optional<ChartrViewType> chartrViewTypeFromRawValue(std::int64_t value) {
  if (value < 1 || value > 8) return std::nullopt;
  return static_cast<ChartrViewType>(value);
}

ChartrViewType chartrViewTypeFromText(const std::optional<std::string>& text) {
  if (!text) return ChartrViewType::other;
  for (const auto& kind : kKinds) {
    // Case counts: "Pivot" gives pivot, "pivot" falls through to `other`.
    if (kind.text == *text) return kind.type;
  }
  return ChartrViewType::other;
}

}  // namespace searchclient
