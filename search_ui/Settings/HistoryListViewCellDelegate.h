#pragma once

namespace searchkit {

class HistoryItemTableViewCell;

// Hears a recent-search row's delete button.
class HistoryListViewCellDelegate {
 public:
  virtual ~HistoryListViewCellDelegate() = default;
  virtual void didTapDeleteHistoryItem(HistoryItemTableViewCell& cell) = 0;
};

}  // namespace searchkit
