/*
 * Lists the shared commentsData in a table nested inside a row, one TriboCommentCell for each
 * entry. The count and the cells both read that one static list, so changing it affects all rows
 * of this kind at once.
 */
#include "search_ui/Callouts/TriboCommentsTableViewCell.h"

#include "search_ui/Callouts/TriboCommentCell.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr double kCommentListHeight = 240;

}  // namespace

void TriboCommentsTableViewCell::registerNib() {
  registerNibOf<TriboCommentsTableViewCell>(kNibName, kCommentListHeight);
}

const char* TriboCommentsTableViewCell::rowNibName() const { return TriboCommentCell::kNibName; }

int TriboCommentsTableViewCell::numberOfRows(ui::TableView&, int) {
  return static_cast<int>(commentsData.size());
}

std::shared_ptr<ui::TableViewCell> TriboCommentsTableViewCell::cellForRow(ui::TableView& table,
                                                                          const ui::IndexPath& indexPath) {
  auto row = std::dynamic_pointer_cast<TriboCommentCell>(
      table.dequeueReusableCell(TriboCommentCell::kNibName, indexPath));
  const auto at = static_cast<std::size_t>(indexPath.row);
  // A negative row would turn into a huge index when cast, so the sign is tested separately. A bad
  // index or an unexpected cell type yields a blank cell.
  if (!row || indexPath.row < 0 || at >= commentsData.size()) return std::make_shared<ui::TableViewCell>();
  row->setCommentData(commentsData[at]);
  return row;
}

double TriboCommentsTableViewCell::estimatedHeightForRow(ui::TableView&, const ui::IndexPath&) {
  return kEstimatedRowHeight;
}

}  // namespace searchkit
