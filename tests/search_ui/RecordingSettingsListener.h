/*
 * Appends the bare method name to a public list whenever a settings callback arrives, so a test
 * can compare the whole sequence at once. Repeated callbacks give repeated entries, and nothing is
 * merged or dropped. There is no lock here, so callbacks and reads of the list must not overlap on
 * different threads.
 */
#pragma once

#include <string>
#include <vector>

#include "search_ui/Listeners/SearchSettingsActionListener.h"

namespace searchkittest {

// The host's settings listener, keeping the name of each call in order.
class RecordingSettingsListener final : public searchkit::SearchSettingsActionListener {
 public:
  void didEnableSearchHighlighting() override { calls.emplace_back("didEnableSearchHighlighting"); }
  void didDisableSearchHighlighting() override { calls.emplace_back("didDisableSearchHighlighting"); }
  void didEnablePullToRefresh() override { calls.emplace_back("didEnablePullToRefresh"); }
  void didDisablePullToRefresh() override { calls.emplace_back("didDisablePullToRefresh"); }
  void didChangeDefaultService() override { calls.emplace_back("didChangeDefaultService"); }
  void didReorderDefaultServiceOrder() override { calls.emplace_back("didReorderDefaultServiceOrder"); }
  void didTapSearchHistoryItem() override { calls.emplace_back("didTapSearchHistoryItem"); }
  void didTapSavedSearchItem() override { calls.emplace_back("didTapSavedSearchItem"); }
  void didDeleteSearchHistoryItem() override { calls.emplace_back("didDeleteSearchHistoryItem"); }
  void didDeleteAllSearchHistory() override { calls.emplace_back("didDeleteAllSearchHistory"); }
  // The string repeats the method's spelling letter for letter, so an expected list has to use
  // that same spelling.
  void didDeleteAllSeavedSearches() override { calls.emplace_back("didDeleteAllSeavedSearches"); }
  void didDeleteSavedSearchItem() override { calls.emplace_back("didDeleteSavedSearchItem"); }
  void didSearchHistories() override { calls.emplace_back("didSearchHistories"); }
  void didSearchSavedSearches() override { calls.emplace_back("didSearchSavedSearches"); }

  // Grows until the test empties it itself; there is no separate reset method.
  std::vector<std::string> calls;
};

}  // namespace searchkittest
