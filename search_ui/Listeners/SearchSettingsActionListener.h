/*
 * Tells the host that something was changed or tapped on the settings screen. No callback carries
 * an argument, so the host learns the kind of event but not the item, service or order concerned,
 * and must get those elsewhere.
 */
#pragma once

#include <cstdint>

namespace searchkit {

// The host hears the settings screen's changes; called on the raiser's thread.
class SearchSettingsActionListener {
 public:
  virtual ~SearchSettingsActionListener() = default;
  virtual void didEnableSearchHighlighting() = 0;
  virtual void didDisableSearchHighlighting() = 0;
  virtual void didEnablePullToRefresh() = 0;
  virtual void didDisablePullToRefresh() = 0;
  virtual void didChangeDefaultService() = 0;
  virtual void didReorderDefaultServiceOrder() = 0;
  virtual void didTapSearchHistoryItem() = 0;
  virtual void didTapSavedSearchItem() = 0;
  virtual void didDeleteSearchHistoryItem() = 0;
  virtual void didDeleteAllSearchHistory() = 0;
  virtual void didDeleteAllSeavedSearches() = 0;
  virtual void didDeleteSavedSearchItem() = 0;
  virtual void didSearchHistories() = 0;
  virtual void didSearchSavedSearches() = 0;
};

}  // namespace searchkit
