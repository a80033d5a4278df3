#pragma once

#include <map>
#include <memory>
#include <optional>

#include "platform/ui/IndexPath.h"
#include "platform/ui/TableView.h"
#include "search_ui/Callouts/BaseWebViewCalloutViewController.h"
#include "search_ui/Callouts/CalloutStoryboards.h"
#include "search_ui/Callouts/CalloutVCData.h"

namespace searchkit {

class TableViewController;

// The web callout of a tapped result. The callout screens are still to come: its retry sends nothing yet.
class WebViewCalloutViewController : public BaseWebViewCalloutViewController {
 public:
  // Carries the error view.
  std::shared_ptr<platform::ui::TableView> tableView = std::make_shared<platform::ui::TableView>();

  // Sends the screen's callout request again.
  virtual void retryForCalloutRequest() {}

  std::shared_ptr<CalloutVCData> calloutVCData;
  // Measured row heights by row; the body cell writes its page's height here.
  std::map<platform::ui::IndexPath, double> contentHeights;
  std::shared_ptr<ResultViewModel> searchResult;
  // Only of the service's own metadata class.
  std::shared_ptr<searchclient::SearchResultsMetaData> resultMetaData;
  std::weak_ptr<TableViewController> searchResultTableView;
  std::optional<platform::ui::IndexPath> resultCellIndexPath;
};

// The web callouts of the services that preview a result as a page; each takes over the shared
// scene of its storyboard, and is none without it.
template <typename Screen>
class WebCallout : public WebViewCalloutViewController {
 public:
  static std::shared_ptr<Screen> vcInstanceFromStoryboard() {
    return CalloutStoryboards::takeOver<WebViewCalloutViewController, Screen>("WebViewCalloutViewController");
  }
};
class TriboCalloutViewController : public WebCallout<TriboCalloutViewController> {};
class QuilloCalloutViewController : public WebCallout<QuilloCalloutViewController> {};
class HelpaCalloutViewController : public WebCallout<HelpaCalloutViewController> {};
class LorraCalloutViewController : public WebCallout<LorraCalloutViewController> {};

}  // namespace searchkit
