#pragma once

namespace searchkit {

// The settings screen's sections, in the order they show.
enum class SearchSettingsSections {
  appCustomization,
  histryAndSavedSearch,
  sync,
  searchResultsCustomization
};

}  // namespace searchkit
