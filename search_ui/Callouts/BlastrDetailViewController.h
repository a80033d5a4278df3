#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "search_ui/Callouts/AbstractCalloutViewController.h"
#include "search_ui/Callouts/BlastrCalloutRequest.h"
#include "search_ui/Callouts/CallOutResult.h"

namespace searchkit {

class BlastrResultViewModal;
class KOSActivityIndicatorView;
class TableViewController;

// A tapped e-mail campaign: its subjects, sender, reply-to address and times as label/value rows,
// its status second, and a "Preview Campaign" button under them when the result has a preview
// address. Main thread.
class BlastrDetailViewController : public AbstractCalloutViewController,
                                   public platform::ui::TableViewDataSource,
                                   public platform::ui::TableViewDelegate {
 public:
  static constexpr double kFooterHeight = 65;
  static constexpr double kEstimatedRowHeight = 50;
  // The campaign's times: day, month, year, 12-hour time and its marker, then a blank.
  static constexpr const char* kTimeFormat = "dd MMM yyyy h:mm a ";

  std::vector<DataLabelAndValue> resultDataPairs;
  // Turns while the request runs.
  std::shared_ptr<KOSActivityIndicatorView> activityIndicator;
  // Set by the opener; the more button needs both.
  std::weak_ptr<TableViewController> searchResultTableView;
  std::optional<platform::ui::IndexPath> resultCellIndexPath;
  std::shared_ptr<platform::ui::TableView> tableView = std::make_shared<platform::ui::TableView>();
  // The "Preview Campaign" button.
  std::shared_ptr<platform::ui::Button> footerLabel = std::make_shared<platform::ui::Button>();
  virtual void configureFooterView();
  virtual void configureTableView();
  // Set by the opener.
  std::shared_ptr<BlastrResultViewModal> blastrResultViewModal;
  // The tapped row's quick actions; nothing without the row or its table.
  virtual void moreButtonPressedHandler(platform::ui::BarButtonItem& sender);

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;
  // Asks for the campaign's record; also the error view's retry.
  virtual void searchAndLoadData();
  // The record's rows in the screen's order, the times as local dates to the minute.
  static std::vector<DataLabelAndValue> getKeyValuePairsFor(
      const BlastrCalloutRequest::Fields& calloutFeilds);
  // Opens "https://" and the result's preview text in the in-app browser.
  void showPreview();

  int numberOfRows(platform::ui::TableView& tableView, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRow(platform::ui::TableView& tableView,
                                                          const platform::ui::IndexPath& indexPath) override;
  double heightForRow(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;
  double estimatedHeightForRow(platform::ui::TableView& tableView,
                               const platform::ui::IndexPath& indexPath) override;

 private:
  void showUnknownError();
  bool hasPreview() const;

  std::shared_ptr<platform::ui::StackView> stack_;
};

}  // namespace searchkit
