/*
 * Lays out rows, section headers and footers in one column from what the data source and delegate
 * answer, on top of CellListView. countsFromDataSource() supplies the row counts, and
 * layoutItems() gathers views and heights for them and hands these to geometry_. That geometry
 * then decides which rows are visible and where everything lies, so its answers are those of the
 * last layout. Display and selection hooks pass events on to the delegate. Edit gestures check
 * with the data source, and inserts and deletes end in commit().
 */
#include "platform/ui/TableView.h"

#include <algorithm>
#include <utility>

#include "platform/foundation/Console.h"
#include "platform/ui/Label.h"
#include "platform/ui/Nib.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDataSourcePrefetching.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/TableViewHeaderFooterView.h"

namespace platform::ui {
namespace {

constexpr double kFallbackRowHeight = 44;

}  // namespace

TableView::TableView(Rect frame, TableViewStyle style) : CellListView(frame, "row"), style_(style) {}

TableView::~TableView() = default;

void TableView::setDelegate(std::weak_ptr<TableViewDelegate> delegate) {
  // The base class gets a copy first, since the next line moves the pointer out of the parameter.
  ScrollView::setDelegate(delegate);
  delegate_ = std::move(delegate);
}

void TableView::setPrefetchDataSource(std::weak_ptr<TableViewDataSourcePrefetching> source) {
  prefetchDataSource_ = std::move(source);
  // A new source has heard of no rows, so the record is emptied and the source is asked at once
  // instead of at the next scroll.
  prefetched_.clear();
  prefetchAhead();
}

void TableView::setBackgroundView(std::shared_ptr<View> view) {
  if (backgroundView_) backgroundView_->removeFromSuperview();
  backgroundView_ = std::move(view);
  placeBackgroundView();
}

void TableView::placeBackgroundView() {
  if (!backgroundView_) return;
  // The bounds move with the content offset, so the frame is set again on each scroll to keep the
  // view in the visible area: scrolled to 200, its top is at 200.
  backgroundView_->setFrame(bounds());
  // Inserted only when it is not yet a child, at index 0 so that rows and headers lie over it.
  if (backgroundView_->superview().get() != this) insertSubview(backgroundView_, 0);
}

void TableView::registerHeaderFooterView(const std::string& identifier,
                                         std::function<std::shared_ptr<TableViewHeaderFooterView>()> factory) {
  // An empty function is not registered, as calling it later would throw.
  if (!factory) return;
  supplementaryRecycler_.registerFactory(
      identifier, [factory = std::move(factory)]() -> std::shared_ptr<Cell> { return factory(); });
}

void TableView::registerHeaderFooterNib(const Nib& nib, const std::string& identifier) {
  // The nib is captured by value, because the factory runs long after the caller's reference may
  // be gone.
  supplementaryRecycler_.registerFactory(identifier, [nib]() -> std::shared_ptr<Cell> {
    auto views = nib.instantiate();
    // A nib without views, or whose first view is of another type, yields null and a console line.
    auto view = views.empty() ? nullptr : std::dynamic_pointer_cast<TableViewHeaderFooterView>(views.front());
    if (!view) Console::log("Nib " + nib.name() + " holds no table header or footer view");
    return view;
  });
}

std::shared_ptr<TableViewHeaderFooterView> TableView::dequeueReusableHeaderFooterView(const std::string& identifier) {
  // Only header and footer views are ever registered here.
  return std::static_pointer_cast<TableViewHeaderFooterView>(supplementaryRecycler_.dequeue(identifier));
}

void TableView::registerCell(const std::string& identifier,
                             std::function<std::shared_ptr<TableViewCell>()> factory) {
  if (!factory) return;
  recycler().registerFactory(identifier,
                             [factory = std::move(factory)]() -> std::shared_ptr<Cell> { return factory(); });
}

void TableView::registerNib(const Nib& nib, const std::string& identifier) {
  recycler().registerFactory(identifier, [nib]() -> std::shared_ptr<Cell> {
    auto views = nib.instantiate();
    auto cell = views.empty() ? nullptr : std::dynamic_pointer_cast<TableViewCell>(views.front());
    if (!cell) Console::log("Nib " + nib.name() + " holds no table view cell");
    return cell;
  });
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier) {
  // Only table view cells are ever registered or shown here.
  return std::static_pointer_cast<TableViewCell>(recycler().dequeue(identifier));
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier,
                                                              const IndexPath&) {
  auto cell = dequeueReusableCell(identifier);
  if (!cell) Console::log("No table view cell is registered for " + identifier);
  return cell;
}

std::shared_ptr<TableViewCell> TableView::cellForRow(const IndexPath& indexPath) {
  return std::static_pointer_cast<TableViewCell>(visibleCell(indexPath));
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() {
  std::vector<std::shared_ptr<TableViewCell>> cells;
  for (const auto& indexPath : visibleIndexPaths()) cells.push_back(cellForRow(indexPath));
  return cells;
}

std::optional<IndexPath> TableView::indexPath(const TableViewCell& cell) const {
  return indexPathOfCell(cell);
}

void TableView::setEditing(bool editing, bool) {
  // Set before the loop, because showEditing() reads the new mode for each visible cell.
  editing_ = editing;
  // Rows not yet shown take the mode when they are.
  for (const auto& [indexPath, cell] : recycler().visible())
    showEditing(static_cast<TableViewCell&>(*cell), indexPath);
}

TableViewCellEditingStyle TableView::shownEditingStyle(const IndexPath& indexPath) {
  auto dataSource = this->dataSource();
  // The data source can veto editing of a row before the delegate is asked for a style. Without a
  // delegate, an editable row gets the delete control.
  if (!editing_ || !isValid(indexPath) || !dataSource || !dataSource->canEditRow(*this, indexPath)) {
    return TableViewCellEditingStyle::none;
  }
  auto delegate = this->delegate();
  return delegate ? delegate->editingStyleForRow(*this, indexPath) : TableViewCellEditingStyle::delete_;
}

std::function<void()> TableView::onRowOf(TableViewCell& cell,
                                         std::function<void(TableView&, const IndexPath&)> action) {
  // The row is looked up when the action runs, not when it is made: if a cell was at row 3 and a
  // row above it has since gone, the action gets row 2. Table and cell are held weakly, so a
  // stored action keeps neither alive, and it does nothing once either is gone or the cell shows
  // no row.
  return [table = weak_from_this(), cell = cell.weak_from_this(), action = std::move(action)] {
    auto list = std::static_pointer_cast<TableView>(table.lock());
    auto shown = std::static_pointer_cast<TableViewCell>(cell.lock());
    auto indexPath = list && shown ? list->indexPath(*shown) : std::nullopt;
    if (indexPath) action(*list, *indexPath);
  };
}

void TableView::showEditing(TableViewCell& cell, const IndexPath& indexPath) {
  auto dataSource = this->dataSource();
  auto delegate = this->delegate();
  TableViewCell::Editing editing;
  editing.editing = editing_;
  editing.style = shownEditingStyle(indexPath);
  // Reordering does not depend on the editing style: a row the data source will not let edit can
  // still be movable.
  editing.reorder = editing_ && dataSource && dataSource->canMoveRow(*this, indexPath);
  editing.indent = !delegate || delegate->shouldIndentWhileEditingRow(*this, indexPath);
  cell.showEditing(
      editing, onRowOf(cell, [](TableView& table, const IndexPath& row) { table.tapEditingControl(row); }));
}

bool TableView::tapEditingControl(const IndexPath& indexPath) {
  // Brings the visible cells up to date first, so that cellForRow() finds the row as it now
  // stands.
  layoutIfNeeded();
  const auto style = shownEditingStyle(indexPath);
  auto cell = cellForRow(indexPath);
  if (style == TableViewCellEditingStyle::none || !cell) return false;
  if (style == TableViewCellEditingStyle::insert) {
    commit(style, indexPath);
    return true;
  }
  auto delegate = this->delegate();
  auto title = delegate ? delegate->titleForDeleteConfirmationButton(*this, indexPath) : std::nullopt;
  // This tap only shows the button; the delete is committed when the button itself is tapped. A
  // delegate that gives no title leaves "Delete".
  cell->showDeleteConfirmation(title.value_or("Delete"),
                               onRowOf(*cell, [](TableView& table, const IndexPath& row) {
                                 // The button goes before the commit, while the row still has its
                                 // cell; the data source may remove the row during the commit.
                                 if (auto shown = table.cellForRow(row)) shown->hideDeleteConfirmation();
                                 table.commit(TableViewCellEditingStyle::delete_, row);
                               }));
  return true;
}

bool TableView::swipeToDelete(const IndexPath& indexPath) {
  layoutIfNeeded();
  auto dataSource = this->dataSource();
  // Only outside edit mode, where deletion goes through the editing control instead. With no
  // delegate to name a style, an editable row can be deleted.
  if (editing_ || !isValid(indexPath) || !dataSource || !dataSource->canEditRow(*this, indexPath))
    return false;
  auto delegate = this->delegate();
  if (delegate && delegate->editingStyleForRow(*this, indexPath) != TableViewCellEditingStyle::delete_)
    return false;
  commit(TableViewCellEditingStyle::delete_, indexPath);
  return true;
}

bool TableView::dragRow(const IndexPath& source, const IndexPath& destination) {
  layoutIfNeeded();
  auto dataSource = this->dataSource();
  if (!editing_ || !isValid(source) || !dataSource || !dataSource->canMoveRow(*this, source)) return false;
  // The highest row the drop may take. In a section of 5 rows, a row moved within it can go to 0
  // through 4, since it leaves its own place; a row from another section can go to 0 through 5,
  // where 5 appends.
  const int room = numberOfRows(destination.section) - (destination.section == source.section ? 1 : 0);
  if (destination.section < 0 || destination.section >= numberOfSections() || destination.row < 0 ||
      destination.row > room) {
    return false;
  }
  // The data source must change its rows before the reload, which reads the counts and cells from
  // it again.
  dataSource->moveRow(*this, source, destination);
  reloadData();
  return true;
}

void TableView::commit(TableViewCellEditingStyle style, const IndexPath& indexPath) {
  // The table's own rows do not change here; the data source is told and decides what follows.
  if (auto dataSource = this->dataSource()) dataSource->commitEditingStyle(*this, style, indexPath);
}

void TableView::scrollToRow(const IndexPath& indexPath, TableViewScrollPosition, bool) {
  scrollToItem(indexPath);
}

std::shared_ptr<View> TableView::headerView(int section) const {
  auto found = headerViews_.find(section);
  return found == headerViews_.end() ? nullptr : found->second;
}

std::shared_ptr<View> TableView::footerView(int section) const {
  auto found = footerViews_.find(section);
  return found == footerViews_.end() ? nullptr : found->second;
}

void TableView::setTableHeaderView(std::shared_ptr<View> view) {
  // The old view is taken out here because the layout only places the current one. The relayout
  // then moves the rows to fit the new header's height.
  if (tableHeaderView_) tableHeaderView_->removeFromSuperview();
  tableHeaderView_ = std::move(view);
  relayout();
}

void TableView::setTableFooterView(std::shared_ptr<View> view) {
  if (tableFooterView_) tableFooterView_->removeFromSuperview();
  tableFooterView_ = std::move(view);
  relayout();
}

void TableView::selectRow(const std::optional<IndexPath>& indexPath, bool, TableViewScrollPosition position) {
  select(indexPath);
  // With position none, the row is selected where it is, even if it lies off screen.
  if (indexPath && position != TableViewScrollPosition::none) scrollToItem(*indexPath);
}

void TableView::deselectRow(const IndexPath& indexPath, bool) { deselect(indexPath); }

std::optional<IndexPath> TableView::indexPathForSelectedRow() const {
  if (selection().empty()) return std::nullopt;
  // With several rows selected, this is the first in the selection's order, not the latest one
  // chosen.
  return *selection().begin();
}

std::vector<IndexPath> TableView::indexPathsForSelectedRows() const {
  return {selection().begin(), selection().end()};
}

void TableView::insertRows(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation) {
  // Each of these insert, delete and reload calls makes a batch of its own with one kind of change
  // in it.
  update([&](BatchUpdate& batch) { batch.insertItems(indexPaths); });
}

void TableView::deleteRows(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation) {
  update([&](BatchUpdate& batch) { batch.deleteItems(indexPaths); });
}

void TableView::reloadRows(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation) {
  update([&](BatchUpdate& batch) { batch.reloadItems(indexPaths); });
}

void TableView::insertSections(const std::vector<int>& sections, TableViewRowAnimation) {
  update([&](BatchUpdate& batch) { batch.insertSections(sections); });
}

void TableView::deleteSections(const std::vector<int>& sections, TableViewRowAnimation) {
  update([&](BatchUpdate& batch) { batch.deleteSections(sections); });
}

void TableView::reloadSections(const std::vector<int>& sections, TableViewRowAnimation) {
  update([&](BatchUpdate& batch) { batch.reloadSections(sections); });
}

std::vector<int> TableView::countsFromDataSource() {
  auto dataSource = this->dataSource();
  if (!dataSource) return {};
  // A negative section count becomes 0; cast to an unsigned size as it is, it would ask for a huge
  // vector.
  std::vector<int> counts(static_cast<std::size_t>(std::max(dataSource->numberOfSections(*this), 0)));
  for (std::size_t section = 0; section < counts.size(); ++section) {
    counts[section] = dataSource->numberOfRows(*this, static_cast<int>(section));
  }
  return counts;
}

std::shared_ptr<Cell> TableView::cellFromDataSource(const IndexPath& indexPath) {
  auto dataSource = this->dataSource();
  return dataSource ? dataSource->cellForRow(*this, indexPath) : nullptr;
}

void TableView::layoutItems(const std::vector<int>& counts) {
  // The delegate is asked again below: what it dequeued last time may come back.
  supplementaryRecycler_.retireAll({});
  // The old headers and footers leave before new ones are asked for, since the delegate may answer
  // with other views or none, and a section may no longer exist.
  for (auto* views : {&headerViews_, &footerViews_}) {
    for (const auto& [section, view] : *views) view->removeFromSuperview();
    views->clear();
  }
  auto delegate = this->delegate();
  std::vector<TableGeometry::Section> sections;
  for (int section = 0; section < static_cast<int>(counts.size()); ++section) {
    TableGeometry::Section placed;
    auto [header, headerHeight] = supplementary(section, true);
    auto [footer, footerHeight] = supplementary(section, false);
    if (header) headerViews_[section] = header;
    if (footer) footerViews_[section] = footer;
    placed.headerHeight = headerHeight;
    placed.footerHeight = footerHeight;
    for (int row = 0; row < counts[static_cast<std::size_t>(section)]; ++row) {
      // Asks for the height of each row, visible or not, because a row's position depends on all
      // the heights above it.
      placed.rowHeights.push_back(rowHeightFor(delegate.get(), {section, row}));
    }
    sections.push_back(std::move(placed));
  }
  // The table's header and footer count with the height of their own frames, so that height must
  // be set before the layout.
  geometry_.layout(bounds().width(), tableHeaderView_ ? tableHeaderView_->frame().height() : 0, sections,
                   tableFooterView_ ? tableFooterView_->frame().height() : 0);
  setContentSize({bounds().width(), geometry_.contentHeight()});
  // Comes after the geometry is laid out, since it takes the frames from there.
  placeSupplementaryViews();
  placeBackgroundView();
  prefetchAhead();
}

void TableView::contentOffsetDidChange() {
  CellListView::contentOffsetDidChange();
  placeBackgroundView();
  prefetchAhead();
}

void TableView::prefetchAhead() {
  auto source = prefetchDataSource();
  // Waits until rows have been drawn.
  if (!source || !itemsDrawn()) return;
  std::vector<int> counts;
  for (int section = 0; section < numberOfSections(); ++section) counts.push_back(numberOfItems(section));
  // With other counts, an index path may stand for another row, so the rows already told are
  // forgotten.
  if (counts != prefetchedCounts_) {
    prefetched_.clear();
    prefetchedCounts_ = std::move(counts);
  }
  const Rect area = bounds();
  // Stores the new offset and compares it with the last one. Going from 500 to 300 is upwards; an
  // unchanged offset counts as downwards.
  const bool upwards = area.minY() < std::exchange(prefetchedFromY_, area.minY());
  // One screen's height is looked at beyond the visible area. With bounds 600 high at offset 500,
  // scrolling down looks at 1100 to 1700; scrolling up looks at -100 to 500.
  const auto visible = geometry_.rowsIn(area.minY(), area.maxY());
  const auto ahead = upwards ? geometry_.rowsIn(area.minY() - area.height(), area.minY())
                             : geometry_.rowsIn(area.maxY(), area.maxY() + area.height());
  std::set<IndexPath> coming;
  for (const auto& indexPath : ahead) {
    // A row cut by the edge of the screen lies in both ranges; it is already visible and so is not
    // reported.
    if (!prefetched_.contains(indexPath) && std::find(visible.begin(), visible.end(), indexPath) == visible.end()) {
      coming.insert(indexPath);
    }
  }
  if (coming.empty()) return;
  // Recorded before the source is called, so that a scroll or layout it sets off does not report
  // the same rows again.
  prefetched_.insert(coming.begin(), coming.end());
  source->prefetchRows(*this, {coming.begin(), coming.end()});
}

std::vector<IndexPath> TableView::itemsIn(const Rect& area) const {
  // Only the vertical range matters, as each row lies in the single column.
  return geometry_.rowsIn(area.minY(), area.maxY());
}

void TableView::willDisplay(Cell& cell, const IndexPath& indexPath) {
  // Gives rows that come into view the current edit mode, and does so before the delegate is told,
  // so the delegate sees the cell already set up.
  showEditing(static_cast<TableViewCell&>(cell), indexPath);
  if (auto delegate = this->delegate()) {
    delegate->willDisplay(*this, static_cast<TableViewCell&>(cell), indexPath);
  }
}

void TableView::didEndDisplaying(Cell& cell, const IndexPath& indexPath) {
  if (auto delegate = this->delegate()) {
    delegate->didEndDisplaying(*this, static_cast<TableViewCell&>(cell), indexPath);
  }
}

bool TableView::shouldHighlight(const IndexPath& indexPath) {
  auto delegate = this->delegate();
  return !delegate || delegate->shouldHighlightRow(*this, indexPath);
}

void TableView::didSelect(const IndexPath& indexPath) {
  if (auto delegate = this->delegate()) delegate->didSelectRow(*this, indexPath);
}

void TableView::didDeselect(const IndexPath& indexPath) {
  if (auto delegate = this->delegate()) delegate->didDeselectRow(*this, indexPath);
}

// A negative height passes the question on. If the delegate answers -1 for the height and 60 for
// the estimate, the row is 60 high; if both are negative, it is 44. Zero is a real height and
// stands. Without a delegate, the table's own row height and estimate are used in the same order.
double TableView::rowHeightFor(TableViewDelegate* delegate, const IndexPath& indexPath) {
  double height = delegate ? delegate->heightForRow(*this, indexPath) : rowHeight_;
  if (height < 0) height = delegate ? delegate->estimatedHeightForRow(*this, indexPath) : estimatedRowHeight_;
  return height < 0 ? kFallbackRowHeight : height;
}

std::pair<std::shared_ptr<View>, double> TableView::supplementary(int section, bool header) {
  auto delegate = this->delegate();
  auto dataSource = this->dataSource();
  std::shared_ptr<View> view;
  if (delegate) {
    view = header ? delegate->viewForHeader(*this, section) : delegate->viewForFooter(*this, section);
  }
  // A title is asked for only when the delegate gives no view, so a delegate's view wins over it.
  if (!view && dataSource) {
    auto title =
        header ? dataSource->titleForHeader(*this, section) : dataSource->titleForFooter(*this, section);
    if (title) {
      auto titled = std::make_shared<TableViewHeaderFooterView>();
      titled->textLabel()->setText(title);
      view = titled;
    }
  }
  double height = header ? sectionHeaderHeight_ : sectionFooterHeight_;
  if (delegate) {
    // With a delegate, its answer replaces the table's own header or footer height, even when it
    // is negative.
    height = header ? delegate->heightForHeader(*this, section) : delegate->heightForFooter(*this, section);
  }
  // A negative height means automatic: a view 50 high gets 50, a view without height gets 28, and
  // no view gets 0. A height of 0 or more stands even without a view, so 20 leaves an empty gap of
  // 20.
  if (height < 0) {
    const double own = view ? view->frame().height() : 0;
    height = view ? (own > 0 ? own : kDefaultSectionHeaderHeight) : 0;
  }
  return {view, height};
}

void TableView::showIfDequeued(const std::shared_ptr<View>& view, const IndexPath& place) {
  auto reusable = std::dynamic_pointer_cast<TableViewHeaderFooterView>(view);
  // Only views with a reuse identifier are recorded as shown, which lets the next layout retire
  // them for reuse. Other views are simply dropped when the layout changes.
  if (reusable && !reusable->reuseIdentifier().empty()) supplementaryRecycler_.show(place, std::move(reusable));
}

void TableView::placeSupplementaryViews() {
  const double width = bounds().width();
  if (tableHeaderView_) {
    // The header is stretched to the table's width but keeps its own height, the one the geometry
    // counted.
    tableHeaderView_->setFrame({0, 0, width, tableHeaderView_->frame().height()});
    addSubview(tableHeaderView_);
  }
  if (tableFooterView_) {
    tableFooterView_->setFrame(geometry_.tableFooterRect());
    addSubview(tableFooterView_);
  }
  const auto delegate = this->delegate();
  for (const auto& [section, view] : headerViews_) {
    // The table's own frame wins over whatever the delegate sets.
    if (delegate) delegate->willDisplayHeaderView(*this, *view, section);
    // The rectangle can be dereferenced because the views were stored for the same sections the
    // geometry has just laid out; the footers below rely on this too.
    view->setFrame(*geometry_.headerRect(section));
    addSubview(view);
    showIfDequeued(view, {section, 0});
  }
  for (const auto& [section, view] : footerViews_) {
    view->setFrame(*geometry_.footerRect(section));
    addSubview(view);
    showIfDequeued(view, {section, 1});
  }
}

}  // namespace platform::ui
