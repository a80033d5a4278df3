#pragma once

#include <vector>

#include "platform/ui/Nib.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "search_ui/Callouts/WebViewCalloutViewController.h"

namespace searchkit {

// The table of the help-desk and wiki callouts: one section, once the data is in, of the header
// row and the HTML body row. Each row's cell is built once from its nib and kept; the body row is
// kBodyRowStartHeight plus kBodyRowPadding high until its page has been measured.
class WebBodyCalloutTable : public WebViewCalloutViewController,
                            public platform::ui::TableViewDataSource,
                            public platform::ui::TableViewDelegate {
 public:
  static constexpr platform::ui::IndexPath kHeaderRow{0, 0};
  static constexpr double kBodyRowPadding = 20;
  // Heights that hide a section's header and footer.
  static constexpr double kHiddenHeight = 0.00001;
  // How the body is shown.
  static constexpr const char* kBodyColorHEX = "#000000";
  static constexpr const char* kBodyFontSize = "18px";
  // The nibs of the rows, each registered under its own name.
  static constexpr const char* kHeaderNibName = "CalloutVCMetaDataCell";
  static constexpr const char* kSpareBodyNibName = "NewCalloutWebView";
  static constexpr const char* kBodyNibName = "CalloutWebViewCell";

  void viewDidLoad() override;

  int numberOfSections(platform::ui::TableView& tableView) override;
  int numberOfRows(platform::ui::TableView& tableView, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRow(platform::ui::TableView& tableView,
                                                          const platform::ui::IndexPath& indexPath) override;
  double heightForRow(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;
  double estimatedHeightForRow(platform::ui::TableView& tableView,
                               const platform::ui::IndexPath& indexPath) override;
  double heightForHeader(platform::ui::TableView& tableView, int section) override;
  double heightForFooter(platform::ui::TableView& tableView, int section) override;

 protected:
  // The nibs the table registers, each under its own name.
  virtual std::vector<const char*> rowNibNames() const;
  // The generic header row, and the body row (none without a loader); each built once and kept.
  std::shared_ptr<platform::ui::TableViewCell> headerCell(const platform::ui::IndexPath& indexPath);
  std::shared_ptr<platform::ui::TableViewCell> bodyCell(const platform::ui::IndexPath& indexPath);
  // The nib's first view as a `Cell`, the screen as its owner; none when it is something else.
  template <class Cell>
  std::shared_ptr<Cell> fromNib(const char* name);
  // The row's cell built before, when it is a `Cell`.
  template <class Cell>
  std::shared_ptr<Cell> kept(const platform::ui::IndexPath& indexPath) const;
  // The row's kept `Cell`, else one built from its nib by `fill` and kept; none on a nib mismatch.
  template <class Cell, class Fill>
  std::shared_ptr<Cell> keptOrBuilt(const platform::ui::IndexPath& indexPath, const char* nibName,
                                    Fill fill) {
    if (auto built = kept<Cell>(indexPath)) return built;
    auto cell = fromNib<Cell>(nibName);
    if (!cell) return nullptr;
    fill(*cell);
    staticCellsDB[indexPath] = cell;
    return cell;
  }

 private:
  void setUpTableVC();
};

template <class Cell>
std::shared_ptr<Cell> WebBodyCalloutTable::fromNib(const char* name) {
  const auto nib = platform::ui::Nib::named(name);
  if (!nib) return nullptr;
  const auto views = nib->instantiate(shared_from_this());
  return views.empty() ? nullptr : std::dynamic_pointer_cast<Cell>(views.front());
}

template <class Cell>
std::shared_ptr<Cell> WebBodyCalloutTable::kept(const platform::ui::IndexPath& indexPath) const {
  const auto built = staticCellsDB.find(indexPath);
  return built == staticCellsDB.end() ? nullptr : std::dynamic_pointer_cast<Cell>(built->second);
}

}  // namespace searchkit
