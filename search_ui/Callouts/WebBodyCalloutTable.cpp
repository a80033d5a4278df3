/*
 * Supplies the rows of a callout table from the loader's data: a header row and a row whose web
 * view shows the HTML body. The inherited flags isResultLoaded and isErrorOcuured decide whether
 * the table has a section at all, while the inherited contentHeights and staticCellsDB carry row
 * heights and finished cells from one table callback to the next. Reloading the table therefore
 * reuses cells already built instead of loading the page again.
 */
#include "search_ui/Callouts/WebBodyCalloutTable.h"

#include "search_ui/Callouts/CalloutVCMetaDataCell.h"
#include "search_ui/Callouts/CalloutWebViewCell.h"
#include "search_ui/Callouts/KSWKWebKitContainer.h"
#include "search_ui/Callouts/KSWKWebView.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/WebViewExtensions.h"

namespace searchkit {

namespace ui = platform::ui;

void WebBodyCalloutTable::viewDidLoad() {
  // The base runs first because it resets contentHeights, which heightForRow() reads once this
  // object is the table's delegate.
  WebViewCalloutViewController::viewDidLoad();
  setUpTableVC();
}

void WebBodyCalloutTable::setUpTableVC() {
  const auto self = std::dynamic_pointer_cast<WebBodyCalloutTable>(shared_from_this());
  tableView->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
  tableView->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
  for (const auto* name : rowNibNames()) {
    if (const auto nib = ui::Nib::named(name)) tableView->registerNib(*nib, name);
  }
}

std::vector<const char*> WebBodyCalloutTable::rowNibNames() const {
  return {kHeaderNibName, kSpareBodyNibName, kBodyNibName};
}

int WebBodyCalloutTable::numberOfSections(ui::TableView&) {
  // A failure outranks a loaded result, so no rows from an earlier answer cover the error view.
  if (isErrorOcuured) return 0;
  return isResultLoaded ? 1 : 0;
}

int WebBodyCalloutTable::numberOfRows(ui::TableView&, int) { return 2; }

double WebBodyCalloutTable::heightForHeader(ui::TableView&, int section) {
  return section == 0 ? kHiddenHeight : ui::TableView::kAutomaticDimension;
}

double WebBodyCalloutTable::heightForFooter(ui::TableView&, int) { return kHiddenHeight; }

double WebBodyCalloutTable::estimatedHeightForRow(ui::TableView&, const ui::IndexPath&) {
  return ui::TableView::kAutomaticDimension;
}

double WebBodyCalloutTable::heightForRow(ui::TableView&, const ui::IndexPath& indexPath) {
  if (indexPath != kBodyRow) return ui::TableView::kAutomaticDimension;
  const auto measured = contentHeights.find(kBodyRow);
  // A page measured at 600 gives a row 620 high; with no entry at all the row shrinks to the
  // padding, 20.
  return (measured == contentHeights.end() ? 0 : measured->second) + kBodyRowPadding;
}

std::shared_ptr<ui::TableViewCell> WebBodyCalloutTable::cellForRow(ui::TableView&,
                                                                   const ui::IndexPath& indexPath) {
  std::shared_ptr<ui::TableViewCell> cell;
  if (indexPath == kHeaderRow) cell = headerCell(indexPath);
  if (indexPath == kBodyRow) cell = bodyCell(indexPath);
  // The table needs a cell in every case. This blank one is not stored, so the next request for
  // the row tries to build it again.
  return cell ? cell : std::make_shared<ui::TableViewCell>();
}

std::shared_ptr<ui::TableViewCell> WebBodyCalloutTable::headerCell(const ui::IndexPath& indexPath) {
  return keptOrBuilt<CalloutVCMetaDataCell>(indexPath, kHeaderNibName, [&](CalloutVCMetaDataCell& cell) {
    cell.setCalloutMetaData(calloutVCData ? calloutVCData->metaData : nullptr);
    // The body's measurement takes the header's height off the page's.
    contentHeights[indexPath] = cell.frame().height();
  });
}

std::shared_ptr<ui::TableViewCell> WebBodyCalloutTable::bodyCell(const ui::IndexPath& indexPath) {
  if (auto built = kept<CalloutWebViewCell>(indexPath)) return built;
  // Without a loader there is no body to show.
  if (!calloutVCData) return nullptr;
  const auto cell = fromNib<CalloutWebViewCell>(kBodyNibName);
  const auto container = cell ? cell->webViewContainer.lock() : nullptr;
  if (!container) return nullptr;
  const auto& webView = container->webView();
  loadHTML(*webView, calloutVCData->finalContent, kBodyColorHEX,
           ThemeService::sharedInstance().theme()->fontName(), kBodyFontSize);
  cell->indexPath = indexPath;
  webView->setTag(indexPath.row);
  // Stored last, so a failed build leaves no entry. From here on kept() returns this cell and the
  // HTML is not loaded a second time.
  staticCellsDB[indexPath] = cell;
  return cell;
}

}  // namespace searchkit
