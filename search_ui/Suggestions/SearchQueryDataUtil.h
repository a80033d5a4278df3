#pragma once

#include <optional>
#include <string>

#include "search_ui/Suggestions/SearchQueryState.h"

namespace searchkit {

// A query state to and from the saved-search JSON: "query", "mentioned_kuid", "mentioned_name" and
// "filters" (by name: "isSelected", "filterKey", "filterValue", "extraInfo", the last an object of texts).
class SearchQueryDataUtil {
 public:
  static std::string getSearchQueryStateAsJSON(const SearchQueryState& searchQueryState);
  // None for text that is not a JSON object with a text "query"; a member of another type is
  // left at its default, a filter that is not an object is skipped, and so is an extra entry that
  // is not text.
  static std::optional<SearchQueryState> getSearchQueryStateFromJSON(const std::string& json);
};

}  // namespace searchkit
