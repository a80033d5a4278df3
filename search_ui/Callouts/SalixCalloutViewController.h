#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "search_client/Callout/CalloutError.h"
#include "search_ui/Callouts/AbstractCalloutViewController.h"
#include "search_ui/Callouts/CallOutResult.h"

namespace searchclient {
class CalloutResponse;
}

namespace searchkit {

class KOSActivityIndicatorView;
class SalixResultViewModel;
class TableViewController;

// The record of a tapped Salix result as a business card: a header with the module's icon and the
// record's title, the important fields as card rows, a separator, then the other fields. Values
// are shown as the server wrote them. Main thread; the callout reply may fail on another thread.
class SalixCalloutViewController : public AbstractCalloutTableViewController,
                                   public platform::ui::TableViewDataSource,
                                   public platform::ui::TableViewDelegate {
 public:
  static constexpr const char* kClassName = "SalixCalloutViewController";
  static constexpr double kHeaderHeight = 50;
  static constexpr double kModuleIconInset = 4;

  SalixCalloutViewController();

  // The initial scene of its storyboard, or none when that is not a Salix callout.
  static std::shared_ptr<SalixCalloutViewController> vcInstanceFromStoryboard();

  virtual void moreButtonPressedHandler(platform::ui::BarButtonItem& sender);
  virtual void configureTableView();
  // Empties the rows and asks the server for the record again; without a result, the error view
  // again and no request.
  virtual void searchAndLoadData();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  int numberOfRows(platform::ui::TableView& tableView, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRow(platform::ui::TableView& tableView,
                                                          const platform::ui::IndexPath& indexPath) override;
  double heightForRow(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;
  double estimatedHeightForRow(platform::ui::TableView& tableView,
                               const platform::ui::IndexPath& indexPath) override;
  std::shared_ptr<platform::ui::View> viewForHeader(platform::ui::TableView& tableView, int section) override;
  double heightForHeader(platform::ui::TableView& tableView, int section) override;

  std::string titleNameKey;
  std::string titleNameValue;
  std::vector<DataLabelAndValue> bussinessCardDataPairs;
  std::vector<DataLabelAndValue> resultDataPairs;
  // Set by the opener.
  std::shared_ptr<SalixResultViewModel> salixResult;
  std::shared_ptr<KOSActivityIndicatorView> activityIndicator;
  // Set by the opener; the more button needs both.
  std::weak_ptr<searchkit::TableViewController> searchResultTableView;
  std::optional<platform::ui::IndexPath> resultCellIndexPath;

 private:
  std::weak_ptr<SalixCalloutViewController> weakSelf() { return sharedAs<SalixCalloutViewController>(); }
  void showLoading();
  void showUnknownError();
  // On the main queue, while the user the record was asked for is still the one signed in.
  void showRecord(const std::string& module, const std::shared_ptr<searchclient::CalloutResponse>& response,
                  const std::optional<searchclient::CalloutError>& error);
  // Queued behind the loading step, in the reply's order.
  void appendLater(std::vector<DataLabelAndValue> SalixCalloutViewController::*pairs, DataLabelAndValue pair);
};

}  // namespace searchkit
