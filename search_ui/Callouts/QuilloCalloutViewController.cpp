/*
 * Lays out a mail message as a table: the header and the body in the first section, the attached
 * files in a second. The table is empty until a result has loaded without an error. The header's
 * height is asked of the very cell that will be shown, so the height and cell callbacks both go
 * through mailHeaderCell, which also records the height for the body's measurement.
 */
#include "search_ui/Callouts/QuilloCalloutViewController.h"

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/Callouts/newQuilloCalloutMetaDataCell.h"

namespace searchkit {

namespace ui = platform::ui;

std::string QuilloCalloutViewController::serviceKey() const {
  return searchclient::KSClientServiceNameConstants::Quillo;
}

std::vector<const char*> QuilloCalloutViewController::rowNibNames() const {
  return {kAttachmentNibName, kMailHeaderNibName, kBodyNibName, kSpareBodyNibName};
}

int QuilloCalloutViewController::numberOfSections(ui::TableView&) {
  if (isErrorOcuured || !isResultLoaded) return 0;
  // The flag alone decides on the second section, and a missing flag counts as false. Flagged with
  // three files, the sections have 2 and 3 rows; flagged with no files, 2 and 0; unflagged, the
  // files are not shown even if some are listed.
  return calloutVCData && calloutVCData->hasAttachment.value_or(false) ? 2 : 1;
}

int QuilloCalloutViewController::numberOfRows(ui::TableView&, int section) {
  if (section == 0) return 2;
  if (section == 1 && calloutVCData) return static_cast<int>(calloutVCData->attachedFilesData.size());
  return 0;
}

std::optional<std::string> QuilloCalloutViewController::getHeaderTitle(int section) {
  if (section == 1) return attachmentsTitle();
  return std::nullopt;
}

// Other rows keep the height rule of the base table. If no header cell can be had, the table is
// left to size the row itself.
double QuilloCalloutViewController::heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  if (indexPath != kHeaderRow) return AttachmentsCalloutTable::heightForRow(tableView, indexPath);
  const auto header = mailHeaderCell(indexPath);
  return header ? header->fittingHeight() : ui::TableView::kAutomaticDimension;
}

std::shared_ptr<ui::TableViewCell> QuilloCalloutViewController::cellForRow(ui::TableView&,
                                                                           const ui::IndexPath& indexPath) {
  std::shared_ptr<ui::TableViewCell> cell;
  if (indexPath == kHeaderRow) cell = mailHeaderCell(indexPath);
  if (indexPath == kBodyRow) cell = bodyCell(indexPath);
  if (indexPath.section == 1) cell = attachmentCell(indexPath);
  // The table must be given a cell for whatever path it asks about, so a path without one gets an
  // empty cell.
  return cell ? cell : std::make_shared<ui::TableViewCell>();
}

std::shared_ptr<newQuilloCalloutMetaDataCell> QuilloCalloutViewController::mailHeaderCell(
    const ui::IndexPath& indexPath) {
  return keptOrBuilt<newQuilloCalloutMetaDataCell>(
      indexPath, kMailHeaderNibName, [&](newQuilloCalloutMetaDataCell& cell) {
        // Before there is any callout data the header is handed a null record.
        cell.setCalloutMetaData(calloutVCData ? calloutVCData->metaData : nullptr);
        cell.tableView = tableView;
        // The body's measurement takes the header's height off the page's.
        contentHeights[indexPath] = cell.frame().height();
      });
}

}  // namespace searchkit
