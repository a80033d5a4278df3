/*
 * Describes a table of one self-sizing row and builds the cell for it. The height methods return
 * constants that leave the row's height to the cell's own constraints and shrink header and footer
 * to almost nothing. A subclass supplies cellForRow and calls rowCopyCell with its data.
 */
#include "search_ui/Views/QuickActions/RowCopyTable.h"

#include "platform/ui/StackView.h"
#include "search_ui/Models/ViewModel/SearchResultCellDataModal.h"
#include "search_ui/Views/KSLabel.h"
#include "search_ui/Views/SearchResultsTableCells/SearchResultCell.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

// Only a starting guess; the table replaces it with the measured height once the row is laid out.
constexpr double kEstimatedCopyRowHeight = 100;
// Not 0, which would give the table's default section heights.
constexpr double kNoSectionHeight = 0.0001;
constexpr double kRequiredPriority = 1000;
constexpr int kTitleLines = 4;
constexpr int kSubtitleLines = 2;

}  // namespace

int RowCopyTable::numberOfRows(ui::TableView&, int) { return 1; }

double RowCopyTable::heightForRow(ui::TableView&, const ui::IndexPath&) {
  return ui::TableView::kAutomaticDimension;
}

double RowCopyTable::estimatedHeightForRow(ui::TableView&, const ui::IndexPath&) {
  return kEstimatedCopyRowHeight;
}

double RowCopyTable::heightForHeader(ui::TableView&, int) { return kNoSectionHeight; }

double RowCopyTable::heightForFooter(ui::TableView&, int) { return kNoSectionHeight; }

std::shared_ptr<SearchResultCell> RowCopyTable::rowCopyCell(
    ui::TableView& table, const std::string& serviceName, const std::optional<ui::IndexPath>& indexPath,
    const std::shared_ptr<SearchResultCellDataModal>& data) {
  auto cell =
      std::dynamic_pointer_cast<SearchResultCell>(table.dequeueReusableCell(SearchResultCell::kNibName));
  if (!cell)
    cell = std::make_shared<SearchResultCell>(ui::TableViewCellStyle::standard, SearchResultCell::kNibName);
  cell->serviceName = serviceName;
  cell->indexPath = indexPath;
  cell->searchResultDataModal = data;
  // With null data the cell keeps the content it came with, so a reused one still shows its former
  // row.
  if (data) cell->loadDataSourcefrom(data);
  cell->resultTitle->setContentHuggingPriority(kRequiredPriority, ui::View::Axis::horizontal);
  cell->resultSubtitle->setContentHuggingPriority(kRequiredPriority, ui::View::Axis::horizontal);
  // The line limits, like the priorities and alignment here, are set after loading, so they
  // replace whatever the loading may have set.
  cell->resultTitle->setNumberOfLines(kTitleLines);
  cell->resultSubtitle->setNumberOfLines(kSubtitleLines);
  cell->cellStackView->setAlignment(ui::StackView::Alignment::leading);
  return cell;
}

}  // namespace searchkit
