#pragma once

namespace searchkit {

class SavedSearches;

// Restores a saved search's query, mention, service and filters and dispatches it.
class FilterVCHelper {
 public:
  // The filters are still to come: a saved search is not restored yet.
  static void ConvertDataAndPresentResultVC(const SavedSearches&) {}
};

}  // namespace searchkit
