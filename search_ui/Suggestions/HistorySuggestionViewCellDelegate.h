#pragma once

namespace searchkit {

class HistorySuggestionTableViewCell;

class HistorySuggestionViewCellDelegate {
 public:
  virtual ~HistorySuggestionViewCellDelegate() = default;
  virtual void didTapAppendHistory(HistorySuggestionTableViewCell& cell) = 0;
};

}  // namespace searchkit
