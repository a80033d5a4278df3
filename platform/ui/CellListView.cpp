/*
 * Keeps three things in step for a list: the counts last read from the data source, the selected
 * index paths and the recycler's cells. A reload or an update settles the counts first, then
 * drawing has the subclass lay out its items and retile gives cells to those within the bounds.
 * Scrolling takes the short path, retile alone, while that layout is current. Outside a window
 * drawing waits for the next layout.
 */
#include "platform/ui/CellListView.h"

#include <algorithm>
#include <utility>

#include "platform/foundation/Console.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Cell.h"

namespace platform::ui {

CellListView::CellListView(Rect frame, std::string itemNoun)
    : ScrollView(frame), itemNoun_(std::move(itemNoun)) {}

CellListView::~CellListView() = default;

void CellListView::reloadData() {
  recycler_.retireAll(endedCallback());
  loadCounts();
  selected_.clear();
  drawItemsWhenShown();
}

void CellListView::loadCounts() {
  loaded_ = true;
  counts_ = countsFromDataSource();
  // A negative count becomes zero, so {3, -1} is kept as {3, 0} and isValid refuses any row of
  // section 1.
  for (auto& count : counts_) count = std::max(count, 0);
}

int CellListView::numberOfItems(int section) const {
  return section >= 0 && section < numberOfSections() ? counts_[static_cast<std::size_t>(section)] : 0;
}

bool CellListView::isValid(const IndexPath& indexPath) const {
  return indexPath.row >= 0 && indexPath.row < numberOfItems(indexPath.section);
}

void CellListView::beginUpdates() {
  if (updateDepth_++ == 0) pending_.emplace(itemNoun_);
}

bool CellListView::endUpdates() {
  if (updateDepth_ == 0) return true;
  if (--updateDepth_ > 0) return true;
  // The batch is taken out and pending_ emptied before applying, so a callback that begins updates
  // of its own starts a fresh batch.
  auto update = std::move(*pending_);
  pending_.reset();
  return apply(update);
}

void CellListView::performBatchUpdates(const std::function<void()>& updates,
                                       std::function<void(bool finished)> completion) {
  beginUpdates();
  if (updates) updates();
  const bool applied = endUpdates();
  if (!completion) return;
  DispatchQueue::main()->async([completion = std::move(completion), applied] { completion(applied); });
}

bool CellListView::update(const std::function<void(BatchUpdate&)>& change) {
  // Inside a batch the change is only recorded; true here says nothing about the outcome, which
  // the outermost endUpdates reports.
  if (updateDepth_ > 0) {
    change(*pending_);
    return true;
  }
  BatchUpdate single(itemNoun_);
  change(single);
  return apply(single);
}

bool CellListView::apply(const BatchUpdate& update) {
  // With no earlier counts to check against, a plain load already picks up the data source's
  // changed state.
  if (!loaded_) {
    reloadData();
    return true;
  }
  auto counts = countsFromDataSource();
  if (auto problem = update.validate(counts_, counts)) {
    Console::log("Invalid update of a list: " + *problem + "; reloading it instead");
    reloadData();
    return false;
  }
  // The new counts go in before remap runs, because move translates each old path from `before` to
  // counts_.
  const auto before = std::exchange(counts_, counts);
  auto move = [&](const IndexPath& old) { return update.newIndexPath(old, before, counts_); };
  recycler_.remap(move, endedCallback());
  // Collected in a second set: if 0 becomes 1 and 1 becomes 2, changing one set in place would mix
  // old and new paths. A path without a successor drops out, with no didDeselect.
  std::set<IndexPath> selected;
  for (const auto& indexPath : selected_) {
    if (auto moved = move(indexPath)) selected.insert(*moved);
  }
  selected_ = std::move(selected);
  drawItemsWhenShown();
  return true;
}

bool CellListView::tapItem(const IndexPath& indexPath) {
  layoutIfNeeded();
  if (!isValid(indexPath) || !allowsSelection_ || !shouldHighlight(indexPath)) return false;
  if (allowsMultipleSelection_ && selected_.contains(indexPath)) {
    deselect(indexPath);
    didDeselect(indexPath);
    return true;
  }
  if (!allowsMultipleSelection_) {
    auto others = selected_;
    // The tapped item is left out, so tapping a selected item again reports didSelect but no
    // didDeselect.
    others.erase(indexPath);
    for (const auto& other : others) {
      deselect(other);
      didDeselect(other);
    }
  }
  select(indexPath);
  didSelect(indexPath);
  return true;
}

void CellListView::layoutSubviews() {
  ScrollView::layoutSubviews();
  if (!loaded_) loadCounts();
  drawItems();
}

void CellListView::contentOffsetDidChange() {
  // While a change waits to be drawn, the frames belong to older counts; the coming layout retiles
  // anyway.
  if (itemsDrawn()) retile();
}

std::shared_ptr<Cell> CellListView::visibleCell(const IndexPath& indexPath) {
  layoutIfNeeded();
  return recycler_.visibleCell(indexPath);
}

std::vector<IndexPath> CellListView::visibleIndexPaths() {
  layoutIfNeeded();
  std::vector<IndexPath> paths;
  for (const auto& [indexPath, cell] : recycler_.visible()) paths.push_back(indexPath);
  return paths;
}

std::optional<IndexPath> CellListView::indexPathAt(Point pointInContent) {
  layoutIfNeeded();
  auto found = itemsIn(Rect(pointInContent, {1, 1}));
  for (const auto& indexPath : found) {
    // The one-point square can reach a neighbour: from x 99.5 it extends to 100.5 and meets an
    // item starting at 100. This test drops it.
    if (frameOfItem(indexPath)->contains(pointInContent)) return indexPath;
  }
  return std::nullopt;
}

void CellListView::select(const std::optional<IndexPath>& indexPath) {
  layoutIfNeeded();
  if (!indexPath) {
    auto all = selected_;
    for (const auto& each : all) deselect(each);
    return;
  }
  if (!isValid(*indexPath)) return;
  if (!allowsMultipleSelection_) select(std::nullopt);
  selected_.insert(*indexPath);
  if (auto cell = recycler_.visibleCell(*indexPath)) cell->setSelected(true, false);
}

// Pass a copy, not a reference into selected_: erase would destroy the path before the cell lookup
// uses it.
void CellListView::deselect(const IndexPath& indexPath) {
  selected_.erase(indexPath);
  if (auto cell = recycler_.visibleCell(indexPath)) cell->setSelected(false, false);
}

void CellListView::scrollToItem(const IndexPath& indexPath) {
  layoutIfNeeded();
  auto frame = isValid(indexPath) ? frameOfItem(indexPath) : std::nullopt;
  if (!frame) return;
  const Rect area = bounds();
  if (area.contains(frame->origin) && frame->maxY() <= area.maxY() && frame->maxX() <= area.maxX()) return;
  // Limits the offset to the content's end: height 1000 in bounds of 400 gives 600, so an item at
  // 800 scrolls to 600. The zero keeps clamp's range valid for short content.
  const double maxY = std::max(0.0, contentSize().height - area.height());
  const double maxX = std::max(0.0, contentSize().width - area.width());
  setContentOffset({std::clamp(frame->minX(), 0.0, maxX), std::clamp(frame->minY(), 0.0, maxY)});
}

void CellListView::relayout() {
  if (loaded_) drawItemsWhenShown();
}

void CellListView::drawItemsWhenShown() {
  // Off screen a list asks its data source for no cells and its delegate for no headers, whose
  // making may start work: they come at its next layout, once it is shown or laid out on purpose.
  if (!window()) {
    itemsOutOfDate_ = true;
    setNeedsLayout();
    return;
  }
  drawItems();
}

void CellListView::drawItems() {
  itemsOutOfDate_ = false;
  layoutItems(counts_);
  retile();
}

void CellListView::retile() {
  const auto wanted = itemsIn(bounds());
  // Gathered first because retiring changes the collection being walked. Leaving cells retire
  // before new ones are requested, so they can be reused in the same pass.
  std::vector<IndexPath> leaving;
  for (const auto& [indexPath, cell] : recycler_.visible()) {
    if (std::find(wanted.begin(), wanted.end(), indexPath) == wanted.end()) leaving.push_back(indexPath);
  }
  for (const auto& indexPath : leaving) recycler_.retire(indexPath, endedCallback());
  for (const auto& indexPath : wanted) {
    const Rect frame = *frameOfItem(indexPath);
    if (auto shown = recycler_.visibleCell(indexPath)) {
      shown->setFrame(frame);
      continue;
    }
    auto cell = cellFromDataSource(indexPath);
    if (!cell) {
      Console::log("The data source gave no cell for " + itemNoun_ + " " + std::to_string(indexPath.section) +
                   "." + std::to_string(indexPath.row) + "; leaving it empty");
      continue;
    }
    cell->setFrame(frame);
    addSubview(cell);
    // Set both ways, since a reused cell may still carry the selected state of its last item.
    cell->setSelected(selected_.contains(indexPath), false);
    recycler_.show(indexPath, cell);
    willDisplay(*cell, indexPath);
  }
}

CellRecycler::CellCallback CellListView::endedCallback() {
  return [this](Cell& cell, const IndexPath& indexPath) { didEndDisplaying(cell, indexPath); };
}

}  // namespace platform::ui
