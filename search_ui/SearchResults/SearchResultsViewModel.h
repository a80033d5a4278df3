#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "search_ui/SearchResults/FilterResultViewModel.h"

namespace searchkit {

// The search's process-wide state, shared by the query screen, the facade and the results screen.
// Main queue only.
struct SearchResultsViewModel {
  struct QueryVC {
    static inline std::string suggestionPageSearchText;
    // -1: nobody is mentioned.
    static inline std::optional<std::int64_t> suggestionKUID = -1;
    static inline std::string suggestionContactName;
    static inline bool isAtMensionSelected = false;
    static inline bool isNamelabledisplay = false;
    static inline bool isSuggestionServiceIconTapped = false;
  };
  struct ResultVC {
    static inline std::string searchText;
    static inline std::string trimmedSearchQuery;
    static inline std::int64_t KUID = -1;
    static inline std::string contactName;
    static inline bool isContactSearch = false;
    static inline bool isNamelabledisplay = false;
    static inline bool isNewSearch = false;
  };
  static inline std::string selectedServiceName = "all";
  static inline std::int64_t selectedServiceIndex = 0;
  static inline bool firstTimeSearch = false;
  // Each service's filter state, by service key.
  static inline std::map<std::string, std::shared_ptr<FilterResultViewModel>> FilterSections;

  // Every value back to its start, for tests and a reinstall.
  static void reset();
};

}  // namespace searchkit
