#pragma once

#include <atomic>

#include "search_ui/Listeners/SearchSettingsActionListener.h"

namespace searchkittest {

// The host's settings listener, counting the calls the settings screens make.
class RecordingSettingsListener final : public searchkit::SearchSettingsActionListener {
 public:
  void didEnableSearchHighlighting() override { ++enabledHighlighting; }
  void didDisableSearchHighlighting() override { ++disabledHighlighting; }
  void didEnablePullToRefresh() override { ++enabledPullToRefresh; }
  void didDisablePullToRefresh() override { ++disabledPullToRefresh; }
  void didChangeDefaultService() override { ++changedDefault; }
  void didReorderDefaultServiceOrder() override { ++reordered; }
  void didTapSearchHistoryItem() override { ++others; }
  void didTapSavedSearchItem() override { ++others; }
  void didDeleteSearchHistoryItem() override { ++others; }
  void didDeleteAllSearchHistory() override { ++others; }
  void didDeleteAllSeavedSearches() override { ++others; }
  void didDeleteSavedSearchItem() override { ++others; }
  void didSearchHistories() override { ++others; }
  void didSearchSavedSearches() override { ++others; }

  std::atomic<int> enabledHighlighting = 0, disabledHighlighting = 0, enabledPullToRefresh = 0,
                   disabledPullToRefresh = 0, changedDefault = 0, reordered = 0, others = 0;
};

}  // namespace searchkittest
