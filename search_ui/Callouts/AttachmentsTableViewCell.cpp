/*
 * Fills a row that holds a table of its own, with one attachment row for each entry of the shared
 * `attachedFiles` list. The count and the cells are read from that list, and each height request
 * first has the surrounding table measure its rows again.
 */
#include "search_ui/Callouts/AttachmentsTableViewCell.h"

#include "search_ui/Callouts/AttachmentCell.h"
#include "search_ui/Callouts/AttachmentData.h"
#include "search_ui/Callouts/EnclosingTable.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr double kAttachmentListHeight = 120;

}  // namespace

void AttachmentsTableViewCell::registerNib() {
  registerNibOf<AttachmentsTableViewCell>(kNibName, kAttachmentListHeight);
}

const char* AttachmentsTableViewCell::rowNibName() const { return AttachmentCell::kNibName; }

int AttachmentsTableViewCell::numberOfRows(ui::TableView&, int) {
  return static_cast<int>(attachedFiles.size());
}

std::shared_ptr<ui::TableViewCell> AttachmentsTableViewCell::cellForRow(ui::TableView& table,
                                                                        const ui::IndexPath& indexPath) {
  auto row = std::dynamic_pointer_cast<AttachmentCell>(
      table.dequeueReusableCell(AttachmentCell::kNibName, indexPath));
  const auto at = static_cast<std::size_t>(indexPath.row);
  // A plain cell stands in for a failed cast or an index outside the list: with two files, row 2
  // gets one.
  if (!row || indexPath.row < 0 || at >= attachedFiles.size()) return std::make_shared<ui::TableViewCell>();
  row->setAttachmentDetails(attachedFiles[at]);
  return row;
}

double AttachmentsTableViewCell::heightForRow(ui::TableView&, const ui::IndexPath&) {
  EnclosingTable::remeasureRowsAround(*this, remeasuring_);
  return ui::TableView::kAutomaticDimension;
}

}  // namespace searchkit
