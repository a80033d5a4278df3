#pragma once

namespace searchkit {

// The settings screen's row kinds, in the order they show.
enum class SearchSettingsFeildType {
  appReorder,
  defaultService,
  recentSearches,
  savedSearches,
  widgetSync,
  contactsSync,
  searchHighlight,
  pullToRefresh,
};

}  // namespace searchkit
