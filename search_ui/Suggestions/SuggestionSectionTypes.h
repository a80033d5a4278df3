#pragma once

namespace searchkit {

// The suggestion section a show-more footer belongs to: the query screen's sections 1 to 3.
enum class SuggestionSectionTypes { Contacts, RecentSearches, SavedSearches };

}  // namespace searchkit
