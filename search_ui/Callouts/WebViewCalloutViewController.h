#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/Notification.h"
#include "platform/foundation/NotificationToken.h"
#include "platform/ui/Button.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/SplitViewControllerDelegate.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "search_ui/Callouts/BaseWebViewCalloutViewController.h"
#include "search_ui/Callouts/CalloutStoryboards.h"
#include "search_ui/Callouts/CalloutVCData.h"
#include "search_ui/SearchResults/SearchResultErrorType.h"
#include "search_ui/Views/KOSActivityIndicatorView.h"
#include "search_ui/Views/KSLabel.h"

namespace searchclient {
class SearchResultsMetaData;
}

namespace searchkit {

class ResultViewModel;
class TableViewController;

// The callout of a result whose body is HTML: a header strip with the subject and the attachments
// button over a table whose rows the concrete screen gives. It fetches nothing itself: its loader
// has sent the request and tells the outcome, and the screen moves between loading, loaded and
// failed (the shared error view with its retry). Main thread; the loader's posts may come from any
// thread and are carried to the main queue.
class WebViewCalloutViewController : public BaseWebViewCalloutViewController,
                                     public platform::ui::SplitViewControllerDelegate {
 public:
  static constexpr const char* kSceneName = "WebViewCalloutViewController";
  // The body row, whose height the screens measure.
  static constexpr platform::ui::IndexPath kBodyRow{0, 1};
  static constexpr double kBodyRowStartHeight = 350;
  // Taken for the header row while its height is not recorded.
  static constexpr double kDefaultHeaderHeight = 100;
  // Where `didAttachPressed()` scrolls: the first row of the attachments section.
  static constexpr platform::ui::IndexPath kFirstAttachmentRow{1, 0};
  static constexpr const char* kSplitPrimaryTitle = "Search Results";

  WebViewCalloutViewController();

  // Outlets of the scene.
  std::shared_ptr<KOSActivityIndicatorView> KOSActivityView;
  std::shared_ptr<platform::ui::View> KOSActivityContainerView;
  // The scene's own error block, kept hidden: the shared error view is the one shown.
  std::shared_ptr<platform::ui::View> errorMessageContainerView;
  std::shared_ptr<platform::ui::View> headerLabelContainerView;
  std::weak_ptr<platform::ui::LayoutConstraint> contentStackViewTrainlingContraint;
  std::weak_ptr<platform::ui::LayoutConstraint> contentStackViewLeadingContraint;
  std::shared_ptr<platform::ui::View> separator2;
  std::shared_ptr<platform::ui::View> separator1;
  // Made with the screen, so that it can carry the error view before the scene is loaded.
  std::shared_ptr<platform::ui::TableView> tableView = std::make_shared<platform::ui::TableView>();
  std::shared_ptr<KSHeaderLabel> headerLabel;
  std::shared_ptr<platform::ui::Label> errorMessage;
  std::shared_ptr<platform::ui::Button> retryButton;
  std::shared_ptr<platform::ui::Button> attachmentButton;

  // Measured row heights by index path; the body row starts at kBodyRowStartHeight once loaded.
  std::map<platform::ui::IndexPath, double> contentHeights;
  std::map<platform::ui::IndexPath, double> commentcellHeight;
  bool isResultLoaded = false;
  std::shared_ptr<ResultViewModel> searchResult;
  // Only of the service's own metadata class.
  std::shared_ptr<searchclient::SearchResultsMetaData> resultMetaData;
  std::weak_ptr<TableViewController> searchResultTableView;
  std::optional<platform::ui::IndexPath> resultCellIndexPath;
  // Set by the results list right after the screen is made, before it loads.
  std::shared_ptr<CalloutVCData> calloutVCData;
  bool isErrorOcuured = false;
  // Every cell the concrete screen built, so that each row is built once.
  std::map<platform::ui::IndexPath, std::shared_ptr<platform::ui::TableViewCell>> staticCellsDB;

  void loadView() override;
  void viewDidLoad() override;
  // Observes again on every appearance; the handlers leave the same state when run twice.
  void viewWillAppear(bool animated) override;
  void viewWillTransition(platform::ui::Size size,
                          const std::shared_ptr<platform::ui::TransitionCoordinator>& coordinator) override;

  // The loader's answer is in: the table shows it.
  virtual void reloadTableView(const platform::Notification& notification);
  // Loading again, and the loader asked once more (nothing to ask without one).
  virtual void retryForCalloutRequest();
  virtual void hideLoadingView();
  virtual void showLoadingView();
  virtual void showNoInterNetError(const platform::Notification& notification);
  virtual void showErrorMessageView(const platform::Notification& notification);
  // The content's side margins for a view of `size`, on iPad only.
  virtual void updateLeftRightPadding(platform::ui::Size size);
  // The table's height less the header row's recorded height: what a short body may fill.
  double availableBodyHeight() const;
  // Scrolls the first attachment row to the top.
  virtual void didAttachPressed();
  // Pops the host's screen that opened the search.
  virtual void didPressBack();
  // The scene's own retry button, never shown: it only logs.
  virtual void didPressRetry();

  void willChangeTo(platform::ui::SplitViewController& splitViewController,
                    platform::ui::SplitViewDisplayMode displayMode) override;

 private:
  // Failed: no sections, and the error view of `errorType` behind the table.
  void showError(SearchResultErrorType errorType);
  std::weak_ptr<WebViewCalloutViewController> weakSelf();
  using Handler = void (WebViewCalloutViewController::*)(const platform::Notification&);
  void setSideMargins(double leading);

  std::vector<platform::NotificationToken> observations_;
};

}  // namespace searchkit
