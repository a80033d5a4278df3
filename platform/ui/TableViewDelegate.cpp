/*
 * Supplies the default row, header and footer heights by reading the table's own settings, so rows
 * and sections share one height unless a delegate overrides the method.
 */
#include "platform/ui/TableViewDelegate.h"

#include "platform/ui/TableView.h"

namespace platform::ui {

double TableViewDelegate::heightForRow(TableView& tableView, const IndexPath&) {
  return tableView.rowHeight();
}

double TableViewDelegate::estimatedHeightForRow(TableView& tableView, const IndexPath&) {
  return tableView.estimatedRowHeight();
}

double TableViewDelegate::heightForHeader(TableView& tableView, int) {
  return tableView.sectionHeaderHeight();
}

double TableViewDelegate::heightForFooter(TableView& tableView, int) {
  return tableView.sectionFooterHeight();
}

}  // namespace platform::ui
