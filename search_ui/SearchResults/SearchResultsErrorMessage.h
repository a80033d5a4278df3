#pragma once

#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "search_ui/SearchResults/SearchResultErrorType.h"
#include "search_ui/Views/KSLabel.h"

namespace searchkit {

class BlastrCalloutViewController;
class BlastrDetailViewController;
class BlastrListViewCallout;
class HelpPagesCalloutVC;
class SalixCalloutViewController;
class TableViewController;
class WebViewCalloutViewController;

// The full-size message behind an empty or failed table: an image, a line of text and a retry
// button whose action depends on the screen that shows it. Main thread only.
class SearchResultsErrorMessage : public platform::ui::View {
 public:
  // The screen that shows the view; callers set one. Not owned: the screen's table keeps this view.
  struct Hosts {
    std::weak_ptr<TableViewController> resultTableViewController = {};
    std::weak_ptr<WebViewCalloutViewController> detailedCalloutViewController = {};
    std::weak_ptr<SalixCalloutViewController> salixCalloutViewController = {};
    std::weak_ptr<HelpPagesCalloutVC> helpPageCalloutVC = {};
    std::weak_ptr<BlastrListViewCallout> blastrCalloutVc = {};
    std::weak_ptr<BlastrDetailViewController> blastrDetailVC = {};
    // The Rereverov tab's table: its retry is the feedback link.
    std::weak_ptr<TableViewController> intranetVC = {};
    std::weak_ptr<BlastrCalloutViewController> blastrSubscriberCalloutVC = {};
  };

  // The retry action is fixed here, by the first host given.
  static std::shared_ptr<SearchResultsErrorMessage> make(platform::ui::Rect frame, SearchResultErrorType errorType,
                                                         Hosts hosts);

  // Shows the message of a type.
  void configure(SearchResultErrorType errorType);
  // The picture a little above the middle, the text under it across the width, the retry
  // button under the text: a table sizes its background view, so the parts follow its size.
  void layoutSubviews() override;

  void resultTableVCRetrySearch();
  void detailedCalloutVCRetrySearch();
  void salixCalloutVCRetrySearch();
  void helpPageVCRetrySearch();
  void blastrVCRetrySearch();
  void BlastrDetailCalloutVCRetrySearch();
  void blastrSubsVCRetrySearch();
  void IntranetFeedBack();

  std::shared_ptr<platform::ui::ImageView> errorMessageView = std::make_shared<platform::ui::ImageView>();
  std::shared_ptr<KSLargeSubtitleLabel> errorMessageSubject = std::make_shared<KSLargeSubtitleLabel>();
  std::shared_ptr<platform::ui::Button> retryButton = std::make_shared<platform::ui::Button>();
  Hosts hosts;

 private:
  using View::View;
  void build();
};

}  // namespace searchkit
