/*
 * Builds the message view that stands in for an empty or failed table, lays it out, and routes its
 * button to the screen that shows it. The hosts are stored first, because building the view picks
 * one retry method from them and binds it to the button. Configuring then sets the picture, the
 * text and whether the button shows, but leaves the bound action alone. Each retry method locks
 * its weak host again when tapped, so a tap after that screen has gone does nothing. Layout works
 * from the current bounds and can run at any size.
 */
#include "search_ui/SearchResults/SearchResultsErrorMessage.h"

#include <algorithm>

#include "platform/foundation/URL.h"
#include "platform/ui/Image.h"
#include "search_ui/Callouts/BlastrCalloutViewController.h"
#include "search_ui/Callouts/BlastrDetailViewController.h"
#include "search_ui/Callouts/BlastrListViewCallout.h"
#include "search_ui/Callouts/HelpPagesCalloutVC.h"
#include "search_ui/Callouts/SalixCalloutViewController.h"
#include "search_ui/Callouts/WebViewCalloutViewController.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/Constants/SearchServiceURLs.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchResults/SearchResultsViewController.h"
#include "search_ui/SearchResultsTabLayout/TableViewController.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/ResponderExtensions.h"
#include "search_ui/Utils/URLExtensions.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr double kSubjectGrey = 128.0 / 255.0;
constexpr const char* kRostrFeedbackTitle = "Can't find what you are looking for? Help us add it into Rostr";
constexpr double kImageSide = 120;
constexpr double kSideMargin = 20;
constexpr double kSpacing = 16;
constexpr double kSubjectHeight = 48;
constexpr double kRetryWidth = 120;
constexpr double kRetryHeight = 40;

// The picture's asset name, the localisation key and the English text that goes with the key. The
// pointers refer to string literals, so copies of the struct stay valid for the whole run.
struct Message {
  const char* image;
  const char* key;
  const char* defaultText;
};

// Maps each error type to its message. The unknown type leaves the switch and shares the final
// return with any value outside the enum, so the caller gets a complete message in every case.
Message messageOf(SearchResultErrorType errorType) {
  switch (errorType) {
    case SearchResultErrorType::noResults:
      return {"searchsdk-no-results", "searchsdk_no_search_results_found", "No results found"};
    case SearchResultErrorType::noInterNet:
      return {"searchsdk-no-internet", "searchsdk_error_no_internet_available", " No internet connection"};
    case SearchResultErrorType::unKnown:
      break;
  }
  return {"searchsdk-unknown-error", "searchsdk_error_unable_to_process",
          "Unable to process request. Please try again later."};
}

}  // namespace

std::shared_ptr<SearchResultsErrorMessage> SearchResultsErrorMessage::make(ui::Rect frame,
                                                                           SearchResultErrorType errorType,
                                                                           Hosts hosts) {
  // The view must belong to a shared pointer before it is built, because building it takes a weak
  // pointer to itself for the button's action.
  std::shared_ptr<SearchResultsErrorMessage> view(new SearchResultsErrorMessage(frame));
  // Moved in before the build step, which reads the hosts once to choose the action. Changing the
  // hosts later does not change which method the button calls.
  view->hosts = std::move(hosts);
  view->build();
  view->configure(errorType);
  return view;
}

void SearchResultsErrorMessage::build() {
  const auto theme = ThemeService::sharedInstance().theme();
  setBackgroundColor(theme->viewBackGroundColor());
  for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{errorMessageView, errorMessageSubject,
                                                                            retryButton}) {
    addSubview(part);
  }
  using Retry = void (SearchResultsErrorMessage::*)();
  // A host that was never set counts as expired, just like one already destroyed, so a single test
  // covers both.
  const auto& h = hosts;
  // The first host given decides; with none the button does nothing.
  const Retry retry = !h.resultTableViewController.expired()       ? &SearchResultsErrorMessage::resultTableVCRetrySearch
                      : !h.detailedCalloutViewController.expired() ? &SearchResultsErrorMessage::detailedCalloutVCRetrySearch
                      : !h.salixCalloutViewController.expired()    ? &SearchResultsErrorMessage::salixCalloutVCRetrySearch
                      : !h.helpPageCalloutVC.expired()             ? &SearchResultsErrorMessage::helpPageVCRetrySearch
                      : !h.blastrCalloutVc.expired()               ? &SearchResultsErrorMessage::blastrVCRetrySearch
                      : !h.blastrDetailVC.expired()      ? &SearchResultsErrorMessage::BlastrDetailCalloutVCRetrySearch
                      : !h.blastrSubscriberCalloutVC.expired()     ? &SearchResultsErrorMessage::blastrSubsVCRetrySearch
                      : !h.intranetVC.expired()                    ? &SearchResultsErrorMessage::IntranetFeedBack
                                                                   : nullptr;
  if (retry) {
    // The view owns the button and the button keeps this closure, so a strong capture would be a
    // cycle that keeps the view alive. The chosen method is captured as a member pointer and
    // called only if the view still exists.
    retryButton->addAction(
        [weak = std::weak_ptr<SearchResultsErrorMessage>(sharedAs<SearchResultsErrorMessage>()), retry](ui::Control&) {
          if (const auto self = weak.lock()) ((*self).*retry)();
        },
        ui::ControlEvent::touchUpInside);
  }
  retryButton->setTitleFont(theme->largeSubTitleFont());
  // The default title. Configuring runs afterwards and replaces it in the feedback case.
  retryButton->setTitle(I18NUtil::localised("searchsdk_error_search_retry", "Retry"));
  retryButton->setTintColor(theme->searchKitThemeColor());
}

void SearchResultsErrorMessage::layoutSubviews() {
  const auto area = bounds();
  // Puts the picture's bottom edge one spacing above the middle. In bounds 800 high starting at
  // zero the top is 400 - 120 - 16 = 264, the text starts at 400 and the button at 464. In a short
  // area the top stops at 0 instead of going negative.
  const double top = std::max(0.0, area.midY() - kImageSide - kSpacing);
  errorMessageView->setFrame(ui::Rect(area.midX() - kImageSide / 2, top, kImageSide, kImageSide));
  const double subjectTop = top + kImageSide + kSpacing;
  errorMessageSubject->setFrame(
      ui::Rect(kSideMargin, subjectTop, std::max(0.0, area.width() - 2 * kSideMargin), kSubjectHeight));
  // The feedback title is a long line: the button takes the text's width then.
  const double retryWidth = std::min(std::max(kRetryWidth, retryButton->intrinsicContentSize().width),
                                     std::max(0.0, area.width() - 2 * kSideMargin));
  // The width is at least 120 and at most the area less both margins, and the upper limit wins. In
  // an area 400 wide, a title needing 60 gives 120 and one needing 500 gives 360.
  retryButton->setFrame(
      ui::Rect(area.midX() - retryWidth / 2, subjectTop + kSubjectHeight + kSpacing, retryWidth, kRetryHeight));
}

void SearchResultsErrorMessage::configure(SearchResultErrorType errorType) {
  errorMessageSubject->setTextColor(ui::Color::rgba(kSubjectGrey, kSubjectGrey, kSubjectGrey, 1));
  const auto message = messageOf(errorType);
  errorMessageView->setImage(ui::Image::named(message.image, KeloSearchKit::frameworkBundle()));
  errorMessageSubject->setText(I18NUtil::localised(message.key, message.defaultText));
  // The other error types always offer the button, whichever host is set.
  if (errorType != SearchResultErrorType::noResults) {
    retryButton->setHidden(false);
    return;
  }
  // An empty result is not a failure, so repeating the search is not offered. Only the screen
  // given as the intranet host keeps a button here, as a way to send feedback.
  if (hosts.intranetVC.expired()) {
    retryButton->setHidden(true);
    return;
  }
  retryButton->setHidden(false);
  retryButton->setTitle(kRostrFeedbackTitle);
  retryButton->setContentHorizontalAlignment(ui::Button::ContentHorizontalAlignment::center);
}

// Retries only while the table view sits inside a results screen. The controller is looked up from
// the table view's superview. A missing superview, no controller or one of another kind all end in
// a null cast, and nothing is searched.
void SearchResultsErrorMessage::resultTableVCRetrySearch() {
  const auto table = hosts.resultTableViewController.lock();
  if (!table) return;
  const auto holder = table->tableView()->superview();
  const auto parent = holder ? getParentViewController(*holder) : nullptr;
  if (!std::dynamic_pointer_cast<SearchResultsViewController>(parent)) return;
  table->retryFailedSearch();
}

// Locking keeps the host alive for the length of the call. The retry methods below follow the same
// pattern and differ only in the host they use and the method they call on it.
void SearchResultsErrorMessage::detailedCalloutVCRetrySearch() {
  if (const auto host = hosts.detailedCalloutViewController.lock()) host->retryForCalloutRequest();
}

void SearchResultsErrorMessage::salixCalloutVCRetrySearch() {
  if (const auto host = hosts.salixCalloutViewController.lock()) host->searchAndLoadData();
}

void SearchResultsErrorMessage::helpPageVCRetrySearch() {
  if (const auto host = hosts.helpPageCalloutVC.lock()) host->retryForCalloutRequest();
}

void SearchResultsErrorMessage::blastrVCRetrySearch() {
  if (const auto host = hosts.blastrCalloutVc.lock()) host->searchAndLoadData();
}

void SearchResultsErrorMessage::BlastrDetailCalloutVCRetrySearch() {
  if (const auto host = hosts.blastrDetailVC.lock()) host->searchAndLoadData();
}

void SearchResultsErrorMessage::blastrSubsVCRetrySearch() {
  if (const auto host = hosts.blastrSubscriberCalloutVC.lock()) host->searchAndLoadData();
}

// Opens the feedback form instead of searching again. The host is only checked for being alive,
// and nothing opens if the address does not parse as a URL.
void SearchResultsErrorMessage::IntranetFeedBack() {
  if (hosts.intranetVC.expired()) return;
  if (const auto url = platform::URL::make(SearchServiceURLs::RostrFeedbackForm)) openInSafariExtension(*url);
}

}  // namespace searchkit
