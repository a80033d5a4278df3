#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/internal/BatchUpdate.h"
#include "platform/ui/internal/CellRecycler.h"

namespace platform::ui {

class Cell;

// What tables and collections share: items in sections from a data source, cells only for the
// items inside the bounds (so scrolling reuses cells that left), selection, and updates with
// the platform's consistency check. The data loads at the first layout or reloadData; cells and
// headers are drawn only while the list is in a window, or when it is laid out on purpose.
class CellListView : public ScrollView {
 public:
  CellListView(Rect frame, std::string itemNoun);
  ~CellListView() override;

  void reloadData();
  // As the list last loaded them; zero for a section that does not exist.
  int numberOfSections() const { return static_cast<int>(counts_.size()); }
  int numberOfItems(int section) const;
  bool isValid(const IndexPath& indexPath) const;
  // Where a cell that is showing sits.
  std::optional<IndexPath> indexPathOfCell(const Cell& cell) const { return recycler_.indexPathOf(cell); }

  // Updates between begin and end are checked and applied together; outside, each call is its
  // own update. An update the data source's new counts do not match is refused with a console
  // line, and the list reloads instead. True when the updates were applied.
  void beginUpdates();
  bool endUpdates();
  // The updates made in `updates` as one; the completion follows on the next main-queue turn,
  // with false when the update was refused.
  void performBatchUpdates(const std::function<void()>& updates,
                           std::function<void(bool finished)> completion = {});

  // A person's tap on an item: highlighting is asked first, then the selection changes and the
  // delegate hears of it. False when the item does not exist or cannot be selected.
  bool tapItem(const IndexPath& indexPath);
  bool allowsSelection() const { return allowsSelection_; }
  void setAllowsSelection(bool allows) { allowsSelection_ = allows; }
  bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
  void setAllowsMultipleSelection(bool allows) { allowsMultipleSelection_ = allows; }

  void layoutSubviews() override;

 protected:
  virtual std::vector<int> countsFromDataSource() = 0;
  virtual std::shared_ptr<Cell> cellFromDataSource(const IndexPath& indexPath) = 0;
  // Lays the items out for `counts` and sets the content size.
  virtual void layoutItems(const std::vector<int>& counts) = 0;
  virtual std::vector<IndexPath> itemsIn(const Rect& area) const = 0;
  virtual std::optional<Rect> frameOfItem(const IndexPath& indexPath) const = 0;
  virtual void willDisplay(Cell&, const IndexPath&) {}
  virtual void didEndDisplaying(Cell&, const IndexPath&) {}
  virtual bool shouldHighlight(const IndexPath&) { return true; }
  virtual void didSelect(const IndexPath&) {}
  virtual void didDeselect(const IndexPath&) {}

  void contentOffsetDidChange() override;

  // For the subclasses' own names of these operations.
  CellRecycler& recycler() { return recycler_; }
  const CellRecycler& recycler() const { return recycler_; }
  std::shared_ptr<Cell> visibleCell(const IndexPath& indexPath);
  std::vector<IndexPath> visibleIndexPaths();
  std::optional<IndexPath> indexPathAt(Point pointInContent);
  void select(const std::optional<IndexPath>& indexPath);
  void deselect(const IndexPath& indexPath);
  const std::set<IndexPath>& selection() const { return selected_; }
  void scrollToItem(const IndexPath& indexPath);
  bool update(const std::function<void(BatchUpdate&)>& change);
  // Lays out again with the counts already loaded, after sizes changed.
  void relayout();
  // False while a change waits for the list to be shown: what was laid out is out of date.
  bool itemsDrawn() const { return loaded_ && !itemsOutOfDate_; }

 private:
  void loadCounts();
  void drawItemsWhenShown();
  void drawItems();
  void retile();
  bool apply(const BatchUpdate& update);
  CellRecycler::CellCallback endedCallback();

  std::string itemNoun_;
  std::vector<int> counts_;
  bool loaded_ = false;
  bool itemsOutOfDate_ = false;
  CellRecycler recycler_;
  std::set<IndexPath> selected_;
  std::optional<BatchUpdate> pending_;
  int updateDepth_ = 0;
  bool allowsSelection_ = true;
  bool allowsMultipleSelection_ = false;
};

}  // namespace platform::ui
