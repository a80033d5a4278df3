#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "search_ui/Listeners/SearchSettingsActionListener.h"

namespace searchkittest {

// The host's settings listener: the name of each call in order, and counts of the calls the
// service settings make.
class RecordingSettingsListener final : public searchkit::SearchSettingsActionListener {
 public:
  void didEnableSearchHighlighting() override { heard("didEnableSearchHighlighting", enabledHighlighting); }
  void didDisableSearchHighlighting() override { heard("didDisableSearchHighlighting", disabledHighlighting); }
  void didEnablePullToRefresh() override { heard("didEnablePullToRefresh", enabledPullToRefresh); }
  void didDisablePullToRefresh() override { heard("didDisablePullToRefresh", disabledPullToRefresh); }
  void didChangeDefaultService() override { heard("didChangeDefaultService", changedDefault); }
  void didReorderDefaultServiceOrder() override { heard("didReorderDefaultServiceOrder", reordered); }
  void didTapSearchHistoryItem() override { heard("didTapSearchHistoryItem", others); }
  void didTapSavedSearchItem() override { heard("didTapSavedSearchItem", others); }
  void didDeleteSearchHistoryItem() override { heard("didDeleteSearchHistoryItem", others); }
  void didDeleteAllSearchHistory() override { heard("didDeleteAllSearchHistory", others); }
  void didDeleteAllSeavedSearches() override { heard("didDeleteAllSeavedSearches", others); }
  void didDeleteSavedSearchItem() override { heard("didDeleteSavedSearchItem", others); }
  void didSearchHistories() override { heard("didSearchHistories", others); }
  void didSearchSavedSearches() override { heard("didSearchSavedSearches", others); }

  std::vector<std::string> calls;
  std::atomic<int> enabledHighlighting = 0, disabledHighlighting = 0, enabledPullToRefresh = 0,
                   disabledPullToRefresh = 0, changedDefault = 0, reordered = 0, others = 0;

 private:
  void heard(const char* call, std::atomic<int>& count) {
    calls.emplace_back(call);
    ++count;
  }
};

}  // namespace searchkittest
