/*
 * Converts application categories to and from their raw numbers.
 */
#include "search_client/Model/Search/Results/BuildrAppCategory.h"

namespace searchclient {

std::int64_t rawValue(BuildrAppCategory category) { return static_cast<std::int64_t>(category); }

std::optional<BuildrAppCategory> buildrAppCategoryFromRawValue(std::int64_t value) {
  // The cast below checks nothing: 5 would become a category without a name.
  if (value < 1 || value > 4) return std::nullopt;
  return static_cast<BuildrAppCategory>(value);
}

}  // namespace searchclient
