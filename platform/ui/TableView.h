#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/CellListView.h"
#include "platform/ui/Color.h"
#include "platform/ui/EdgeInsets.h"
#include "platform/ui/TableViewCellEditingStyle.h"
#include "platform/ui/internal/TableGeometry.h"

namespace platform::ui {

class Nib;
class TableViewCell;
class TableViewDataSource;
class TableViewDataSourcePrefetching;
class TableViewDelegate;
class TableViewHeaderFooterView;

enum class TableViewStyle { plain, grouped, insetGrouped };
enum class TableViewRowAnimation { none, fade, right, left, top, bottom, middle, automatic };
enum class TableViewScrollPosition { none, top, middle, bottom };
enum class TableViewSeparatorStyle { none, singleLine };

// Rows in sections, one column. Rows are as tall as the delegate says (else the table's row
// height); the rows visible are those inside the bounds at the content offset.
class TableView : public CellListView {
 public:
  // A height that asks for the estimated height.
  static constexpr double kAutomaticDimension = -1;
  // The height of a section header or footer that has a view (of no height of its own) or a title.
  static constexpr double kDefaultSectionHeaderHeight = 28;

  explicit TableView(Rect frame = {}, TableViewStyle style = TableViewStyle::plain);
  ~TableView() override;

  TableViewStyle style() const { return style_; }
  std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
  void setDataSource(std::weak_ptr<TableViewDataSource> dataSource) { dataSource_ = std::move(dataSource); }
  std::shared_ptr<TableViewDelegate> delegate() const { return delegate_.lock(); }
  // Also the scroll view's delegate.
  void setDelegate(std::weak_ptr<TableViewDelegate> delegate);
  std::shared_ptr<TableViewDataSourcePrefetching> prefetchDataSource() const { return prefetchDataSource_.lock(); }
  void setPrefetchDataSource(std::weak_ptr<TableViewDataSourcePrefetching> source);

  const std::optional<Color>& separatorColor() const { return separatorColor_; }
  void setSeparatorColor(std::optional<Color> color) { separatorColor_ = std::move(color); }
  TableViewSeparatorStyle separatorStyle() const { return separatorStyle_; }
  void setSeparatorStyle(TableViewSeparatorStyle style) { separatorStyle_ = style; }
  const EdgeInsets& separatorInset() const { return separatorInset_; }
  void setSeparatorInset(EdgeInsets insets) { separatorInset_ = insets; }
  // Behind every row, header and footer, filling the visible area (an empty or error view); none
  // takes the one shown away.
  const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
  void setBackgroundView(std::shared_ptr<View> view);
  double rowHeight() const { return rowHeight_; }
  void setRowHeight(double height) { rowHeight_ = height; }
  double estimatedRowHeight() const { return estimatedRowHeight_; }
  void setEstimatedRowHeight(double height) { estimatedRowHeight_ = height; }
  double sectionHeaderHeight() const { return sectionHeaderHeight_; }
  void setSectionHeaderHeight(double height) { sectionHeaderHeight_ = height; }
  double sectionFooterHeight() const { return sectionFooterHeight_; }
  void setSectionFooterHeight(double height) { sectionFooterHeight_ = height; }

  void registerCell(const std::string& identifier, std::function<std::shared_ptr<TableViewCell>()> factory);
  // The nib's first view must be a table view cell.
  void registerNib(const Nib& nib, const std::string& identifier);
  // A cell that left the screen (after prepareForReuse), else a new one; none when nothing is
  // registered under the identifier.
  std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier);
  // The same, with a console line when nothing is registered.
  std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier,
                                                     const IndexPath& indexPath);

  // Section headers and footers the delegate dequeues; the nib's first view must be one.
  void registerHeaderFooterView(const std::string& identifier,
                                std::function<std::shared_ptr<TableViewHeaderFooterView>()> factory);
  void registerHeaderFooterNib(const Nib& nib, const std::string& identifier);
  // One the table no longer shows (after prepareForReuse), else a new one; none when nothing is
  // registered under the identifier or the nib holds no header or footer view.
  std::shared_ptr<TableViewHeaderFooterView> dequeueReusableHeaderFooterView(const std::string& identifier);

  int numberOfRows(int section) const { return numberOfItems(section); }
  // None for rows that are not visible or do not exist.
  std::shared_ptr<TableViewCell> cellForRow(const IndexPath& indexPath);
  std::vector<std::shared_ptr<TableViewCell>> visibleCells();
  std::vector<IndexPath> indexPathsForVisibleRows() { return visibleIndexPaths(); }
  // `point` is in the table's own coordinates (content coordinates).
  std::optional<IndexPath> indexPathForRow(Point point) { return indexPathAt(point); }
  std::optional<IndexPath> indexPath(const TableViewCell& cell) const;
  std::optional<Rect> rectForRow(const IndexPath& indexPath) const { return geometry_.rowRect(indexPath); }
  // Where the section's header lies, as last laid out; none for a section the table does not have.
  std::optional<Rect> rectForHeader(int section) const { return geometry_.headerRect(section); }
  void scrollToRow(const IndexPath& indexPath, TableViewScrollPosition position, bool animated);

  std::shared_ptr<View> headerView(int section) const;
  std::shared_ptr<View> footerView(int section) const;
  const std::shared_ptr<View>& tableHeaderView() const { return tableHeaderView_; }
  void setTableHeaderView(std::shared_ptr<View> view);
  const std::shared_ptr<View>& tableFooterView() const { return tableFooterView_; }
  void setTableFooterView(std::shared_ptr<View> view);

  // In code: the delegate is not told.
  void selectRow(const std::optional<IndexPath>& indexPath, bool animated, TableViewScrollPosition position);
  void deselectRow(const IndexPath& indexPath, bool animated);
  std::optional<IndexPath> indexPathForSelectedRow() const;
  std::vector<IndexPath> indexPathsForSelectedRows() const;
  // A person's tap on a row.
  bool tapRow(const IndexPath& indexPath) { return tapItem(indexPath); }

  // Edit mode: the rows showing get the editing control the delegate styles (where the data
  // source lets them edit) and the reorder control (where it lets them move).
  bool isEditing() const { return editing_; }
  void setEditing(bool editing, bool animated);
  // A person's tap on the editing control of a row in edit mode: an insert commits at once, a
  // delete shows the row's confirmation button (titled by the delegate), whose tap commits it.
  // False when the row shows no control.
  bool tapEditingControl(const IndexPath& indexPath);
  // A person's full swipe to the left on a row outside edit mode: commits the delete of a row the
  // data source lets edit and the delegate styles for deletion. False otherwise.
  bool swipeToDelete(const IndexPath& indexPath);
  // A person's drag of a row's reorder control in edit mode: the data source hears of the move,
  // then the table reloads. False when the row cannot move or the destination is out of reach
  // (past the end of its section, the row itself not counted there when it leaves it).
  bool dragRow(const IndexPath& source, const IndexPath& destination);

  void insertRows(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);
  void deleteRows(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);
  void reloadRows(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);
  void insertSections(const std::vector<int>& sections, TableViewRowAnimation animation);
  void deleteSections(const std::vector<int>& sections, TableViewRowAnimation animation);
  void reloadSections(const std::vector<int>& sections, TableViewRowAnimation animation);

 protected:
  std::vector<int> countsFromDataSource() override;
  std::shared_ptr<Cell> cellFromDataSource(const IndexPath& indexPath) override;
  void layoutItems(const std::vector<int>& counts) override;
  std::vector<IndexPath> itemsIn(const Rect& area) const override;
  std::optional<Rect> frameOfItem(const IndexPath& indexPath) const override {
    return geometry_.rowRect(indexPath);
  }
  void contentOffsetDidChange() override;
  void willDisplay(Cell& cell, const IndexPath& indexPath) override;
  void didEndDisplaying(Cell& cell, const IndexPath& indexPath) override;
  bool shouldHighlight(const IndexPath& indexPath) override;
  void didSelect(const IndexPath& indexPath) override;
  void didDeselect(const IndexPath& indexPath) override;

 private:
  double rowHeightFor(TableViewDelegate* delegate, const IndexPath& indexPath);
  // The section's header or footer view, made from the delegate's view or the data source's
  // title, with its height.
  std::pair<std::shared_ptr<View>, double> supplementary(int section, bool header);
  void placeSupplementaryViews();
  // A header or footer the table may hand out again once it is no longer shown.
  void showIfDequeued(const std::shared_ptr<View>& view, const IndexPath& place);
  // Tells the prefetch data source of the rows of the screen beyond the visible one, in the
  // direction of scrolling (down at first), that it has not heard of.
  void prefetchAhead();
  void placeBackgroundView();
  // The editing control the row shows: none outside edit mode or where the data source keeps it.
  TableViewCellEditingStyle shownEditingStyle(const IndexPath& indexPath);
  void showEditing(TableViewCell& cell, const IndexPath& indexPath);
  void commit(TableViewCellEditingStyle style, const IndexPath& indexPath);
  // Runs `action` with the row the cell shows, if it still shows one.
  std::function<void()> onRowOf(TableViewCell& cell,
                                std::function<void(TableView&, const IndexPath&)> action);

  TableViewStyle style_;
  bool editing_ = false;
  std::weak_ptr<TableViewDataSource> dataSource_;
  std::weak_ptr<TableViewDelegate> delegate_;
  std::weak_ptr<TableViewDataSourcePrefetching> prefetchDataSource_;
  // The rows told, the counts they were told under, and the offset last looked from (rows come
  // into view in the direction the table scrolls).
  std::set<IndexPath> prefetched_;
  std::vector<int> prefetchedCounts_;
  double prefetchedFromY_ = 0;
  double rowHeight_ = 44;
  double estimatedRowHeight_ = 44;
  std::optional<Color> separatorColor_;
  TableViewSeparatorStyle separatorStyle_ = TableViewSeparatorStyle::singleLine;
  EdgeInsets separatorInset_{0, 15, 0, 0};
  std::shared_ptr<View> backgroundView_;
  // Headers and footers that were dequeued, shown at (section, 0) for a header and (section, 1)
  // for a footer.
  CellRecycler supplementaryRecycler_;
  double sectionHeaderHeight_ = kAutomaticDimension;
  double sectionFooterHeight_ = kAutomaticDimension;
  TableGeometry geometry_;
  std::map<int, std::shared_ptr<View>> headerViews_;
  std::map<int, std::shared_ptr<View>> footerViews_;
  std::shared_ptr<View> tableHeaderView_;
  std::shared_ptr<View> tableFooterView_;
};

}  // namespace platform::ui
