#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "search_ui/Callouts/AbstractCalloutViewController.h"
#include "search_ui/Callouts/BlastrCalloutRequest.h"
#include "search_ui/Callouts/CallOutResult.h"

namespace searchkit {

class BlastrResultViewModal;
class KOSActivityIndicatorView;
class TableViewController;

// A tapped mailing list: one card with its four counts under "List Detail", titled by the list's
// name. No loading indicator and no more button. Main thread.
class BlastrListViewCallout : public AbstractCalloutTableViewController,
                              public platform::ui::TableViewDataSource,
                              public platform::ui::TableViewDelegate {
 public:
  static constexpr double kHeaderHeight = 50;
  static constexpr double kRowHeight = 200;

  BlastrListViewCallout();

  // Not read.
  std::string titleNameKey;
  std::string titleNameValue;
  std::vector<DataLabelAndValue> resultDataPairs;
  // Never made: the screen shows no loading indicator.
  std::shared_ptr<KOSActivityIndicatorView> activityIndicator;
  bool clearTableViewData = false;
  // The opener sets neither.
  std::weak_ptr<TableViewController> searchResultTableView;
  std::optional<platform::ui::IndexPath> resultCellIndexPath;
  virtual void configureTableView();
  // Rows of the single section: 1, or 0 after a failed request.
  int numberOfCardRows = 1;
  // Set by the opener.
  std::shared_ptr<BlastrResultViewModal> blastrResultViewModal;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  // Asks for the list's counts; also the error view's retry. Nothing without a row model.
  virtual void searchAndLoadData();
  // The count rows the record holds, in the card's order.
  static std::vector<DataLabelAndValue> getKeyValuePairsFor(
      const BlastrCalloutRequest::Fields& calloutFeilds);

  int numberOfRows(platform::ui::TableView& tableView, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRow(platform::ui::TableView& tableView,
                                                          const platform::ui::IndexPath& indexPath) override;
  double heightForRow(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;
  std::shared_ptr<platform::ui::View> viewForHeader(platform::ui::TableView& tableView, int section) override;
  double heightForHeader(platform::ui::TableView& tableView, int section) override;

 private:
  void showUnknownError();
};

}  // namespace searchkit
