/*
 * Reports what the user does on the query screen, one method per kind of event. Methods about a
 * single row pass its position and the others pass nothing; no text comes along, so the host must
 * look up what stood at that position.
 */
#pragma once

#include <cstdint>

namespace searchkit {

// The host hears the query screen's taps; called on the raiser's thread.
class SuggestionActionListener {
 public:
  virtual ~SuggestionActionListener() = default;
  virtual void onUserAppend(std::int64_t position) = 0;
  virtual void onHistoryAppend(std::int64_t position) = 0;
  virtual void onUserSearchClick(std::int64_t position) = 0;
  virtual void onHistoryClick(std::int64_t position) = 0;
  virtual void onSavedSearchClick(std::int64_t position) = 0;
  virtual void onUserShowMore() = 0;
  virtual void onHistoryShowMore() = 0;
  virtual void onSavedSearchShowMore() = 0;
  virtual void onSearchButtonClick() = 0;
  virtual void onVoiceInputClick() = 0;
  virtual void onServiceSelectFromSuggestion() = 0;
  virtual void onShowServiceSectionClick() = 0;
  virtual void clearedSearchQuery() = 0;
};

}  // namespace searchkit
