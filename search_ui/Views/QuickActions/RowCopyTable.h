#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/IndexPath.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace searchkit {

class SearchResultCell;
class SearchResultCellDataModal;

// The source of a one-row table showing a pressed row's copy, as tall as the copy's content.
// Main thread.
class RowCopyTable : public platform::ui::TableViewDataSource, public platform::ui::TableViewDelegate {
 public:
  int numberOfRows(platform::ui::TableView& tableView, int section) override;
  double heightForRow(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;
  double estimatedHeightForRow(platform::ui::TableView& tableView,
                               const platform::ui::IndexPath& indexPath) override;
  double heightForHeader(platform::ui::TableView& tableView, int section) override;
  double heightForFooter(platform::ui::TableView& tableView, int section) override;

 protected:
  // The copy: the table's `SearchResultCell` (a new one when the table gives another class) laid
  // out from `data`, its title and subtitle hugging their text on up to 4 and 2 lines, its stack
  // aligned to the top; `indexPath` none where the copy has no row of its own.
  static std::shared_ptr<SearchResultCell> rowCopyCell(
      platform::ui::TableView& table, const std::string& serviceName,
      const std::optional<platform::ui::IndexPath>& indexPath,
      const std::shared_ptr<SearchResultCellDataModal>& data);
};

}  // namespace searchkit
