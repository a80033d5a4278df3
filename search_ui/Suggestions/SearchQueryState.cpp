/*
 * Builds a query state that keeps the text both as given and trimmed, plus a mention and named
 * filters.
 */
#include "search_ui/Suggestions/SearchQueryState.h"

#include <utility>

namespace searchkit {
namespace {

std::string trimmedOf(const std::string& text) {
  constexpr const char* kBlanks = " \t\n\r\v\f";
  // For "  hi ", first is 2 and the last non-blank is at 3, so substr takes 2 characters.
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace

// The trimmed copy reads the member searchQuery, not the moved-from parameter, so searchQuery must
// stay declared before trimmedSearchQuery.
SearchQueryState::SearchQueryState(std::string queryString)
    : searchQuery(std::move(queryString)), trimmedSearchQuery(trimmedOf(searchQuery)) {}

SearchQueryState::SearchQueryState(std::string queryString, std::int64_t mentionKUID,
                                   std::optional<std::string> mentionedUserName)
    : SearchQueryState(std::move(queryString)) {
  this->mentionKUID = mentionKUID;
  this->mentionedUserName = std::move(mentionedUserName);
}

void SearchQueryState::addFilter(const std::string& filterName, FilterData filter) {
  filters.insert_or_assign(filterName, std::move(filter));
}

}  // namespace searchkit
