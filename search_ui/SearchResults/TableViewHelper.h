#pragma once

#include <memory>

#include "platform/ui/TableView.h"
#include "search_ui/SearchResults/SearchResultErrorType.h"

namespace searchkit {

class BlastrCalloutViewController;
class BlastrDetailViewController;
class BlastrListViewCallout;
class SalixCalloutViewController;
class TableViewController;
class WebViewCalloutViewController;

// Installs and removes the message behind a results or callout table. Each installing operation
// changes the table on a later main-queue turn.
class TableViewHelper {
 public:
  static void SearchResultError(const std::shared_ptr<TableViewController>& viewController,
                                SearchResultErrorType errorType);
  static void SearchResultError(const std::shared_ptr<WebViewCalloutViewController>& viewController,
                                SearchResultErrorType errorType);
  static void SearchResultError(const std::shared_ptr<SalixCalloutViewController>& viewController,
                                SearchResultErrorType errorType);
  static void SearchResultError(const std::shared_ptr<BlastrDetailViewController>& viewController,
                                SearchResultErrorType errorType);
  static void SearchResultError(const std::shared_ptr<BlastrCalloutViewController>& viewController,
                                SearchResultErrorType errorType);
  static void SearchResultError(const std::shared_ptr<BlastrListViewCallout>& viewController,
                                SearchResultErrorType errorType);
  // The Rereverov tab's table: its empty view offers the feedback form.
  static void SearchResultErrorForIntraNet(const std::shared_ptr<TableViewController>& intraNetVC,
                                           SearchResultErrorType errorType);
  // A plain white view just behind the table in place of a message.
  static void clearBackGroundView(const std::shared_ptr<platform::ui::TableView>& tableView);
  // After a search: the "No results found" message when the tab has nothing to show, else none.
  static void updateTableViewBGStatusAfterSearch(const std::shared_ptr<TableViewController>& currentTableVC);
};

}  // namespace searchkit
