/*
 * Shows one help article, switching between a spinner, the page and an error view. viewDidLoad()
 * prepares the web view, starts a load that needs no loader and then observes the loader, whose
 * notifications lead to reload(), showUnknown() or showNoInterNet(). Loader text and the fixed
 * page go through showHTML(), an address through a request, and the navigation delegate methods
 * then stop the spinner and reveal the web view. Error views lie over the web view until a reload
 * or a retry removes them.
 */
#include "search_ui/Callouts/HelpPagesCalloutVC.h"

#include <chrono>
#include <optional>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/URL.h"
#include "platform/net/URLRequest.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "search_ui/Callouts/CalloutLoaderObservation.h"
#include "search_ui/Callouts/CalloutStoryboards.h"
#include "search_ui/SearchResults/SearchResultsErrorMessage.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/Utils/WebViewExtensions.h"
#include "search_ui/Views/KOSActivityIndicatorView.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;
namespace web = platform::web;

constexpr const char* kNoPreviewOpening =
    "<html>\n  <body style=\"height: 100%;\n  width: 100%;\">\n    <div style=\"align-items: center;\n  "
    "display: "
    "flex;\n  justify-content: center;\n  height: 100%;\n  width: 100%; font-size: 300%\">\n      <div "
    "class=\"content\">\n";
constexpr const char* kNoPreviewClosing = "      </div>\n    </div>\n  </body> \n</html>";
constexpr const char* kMessageMargin = "   ";
// The web view's insets from the screen's edges.
constexpr double kSideInset = 8;
constexpr double kBottomOverhang = 5;

}  // namespace

std::shared_ptr<HelpPagesCalloutVC> HelpPagesCalloutVC::vcInstanceFromStoryboard() {
  const auto storyboard = CalloutStoryboards::oneScene(
      kStoryboardName, kStoryboardName,
      [](const ui::Storyboard&) { return std::make_shared<HelpPagesCalloutVC>(); });
  if (!storyboard) return nullptr;
  return std::dynamic_pointer_cast<HelpPagesCalloutVC>(storyboard->instantiateInitialViewController());
}

// Runs while the screen is being constructed, as the initialiser of calloutWebView, so it is
// static and cannot use the screen's other members. Delegates need the finished screen and are set
// in configureWebView().
std::shared_ptr<KSWKWebView> HelpPagesCalloutVC::makeWebView() {
  auto webView = std::make_shared<KSWKWebView>(ui::Rect{}, web::WebViewConfiguration{});
  webView->setUserInteractionEnabled(true);
  webView->setAllowsLinkPreview(true);
  webView->setOpaque(true);
  webView->setBackgroundColor(ui::Color::white());
  const auto& scroll = webView->scrollView();
  scroll->setScrollEnabled(true);
  scroll->setBounces(true);
  scroll->setShowsVerticalScrollIndicator(false);
  scroll->setShowsHorizontalScrollIndicator(false);
  return webView;
}

const std::string& HelpPagesCalloutVC::noPreviewHtmlCode() {
  // The text is read from noPreviewStr on the first call only; changing that string afterwards
  // does not alter the page. The message gets three spaces on either side inside the centred
  // block.
  if (noPreviewHtmlCode_.empty()) {
    noPreviewHtmlCode_ = std::string(kNoPreviewOpening) + kMessageMargin + noPreviewStr + kMessageMargin +
                         "\n" + kNoPreviewClosing;
  }
  return noPreviewHtmlCode_;
}

const std::shared_ptr<SearchResultsErrorMessage>& HelpPagesCalloutVC::unKnownError() {
  if (!unKnownError_) unKnownError_ = makeErrorView(SearchResultErrorType::unKnown);
  return unKnownError_;
}

const std::shared_ptr<SearchResultsErrorMessage>& HelpPagesCalloutVC::noInterNetError() {
  if (!noInterNetError_) noInterNetError_ = makeErrorView(SearchResultErrorType::noInterNet);
  return noInterNetError_;
}

std::shared_ptr<SearchResultsErrorMessage> HelpPagesCalloutVC::makeErrorView(SearchResultErrorType type) {
  SearchResultsErrorMessage::Hosts hosts;
  hosts.helpPageCalloutVC = sharedAs<HelpPagesCalloutVC>();
  return SearchResultsErrorMessage::make(view()->frame(), type, std::move(hosts));
}

void HelpPagesCalloutVC::viewDidLoad() {
  KSViewController::viewDidLoad();
  if (const auto navigation = navigationController()) navigation->setNavigationBarHidden(false, true);
  // The delegates and the spinner have to be in place before a load starts, because the web view
  // stays hidden until a delegate call or an error reveals it.
  configureWebView();
  loadWebView();
  startObserving();
}

void HelpPagesCalloutVC::configureWebView() {
  const auto self = sharedAs<HelpPagesCalloutVC>();
  // Both delegates are passed as weak pointers: the screen owns the web view, so an owning pointer
  // back would keep the two alive for ever.
  calloutWebView->setNavigationDelegate(std::weak_ptr<web::WebNavigationDelegate>(self));
  calloutWebView->setUIDelegate(std::weak_ptr<web::WebUIDelegate>(self));
  const auto root = view();
  root->addSubview(calloutWebView);
  root->setBackgroundColor(ui::Color::white());
  calloutWebView->setTranslatesAutoresizingMaskIntoConstraints(false);
  // On a root 375 wide the web view is 375 - 2 * 8 = 359 wide. The right inset is negative because
  // it is added to the right edge, while the positive bottom constant carries the view 5 past the
  // bottom edge.
  ui::LayoutConstraint::activate({
      calloutWebView->leftAnchor().constraintEqualTo(root->leftAnchor(), kSideInset),
      calloutWebView->topAnchor().constraintEqualTo(root->topAnchor()),
      calloutWebView->rightAnchor().constraintEqualTo(root->rightAnchor(), -kSideInset),
      calloutWebView->bottomAnchor().constraintEqualTo(root->bottomAnchor(), kBottomOverhang),
  });
  // Puts the web view behind the views the scene already has in the root, so that it does not
  // cover them.
  root->sendSubviewToBack(calloutWebView);
  activityIndicator = KOSActivityIndicatorView::make(ui::Rect{}, root);
  activityIndicator->startAnimating();
  calloutWebView->setHidden(true);
}

void HelpPagesCalloutVC::loadWebView() {
  if (!helpPageResultItem) return;
  // An article with an id arrives through the loader.
  if (const auto article = helpPageResultItem->getArticleID(); article && !article->empty()) return;
  if (!helpPageResultItem->isCalloutSupportedPage()) return showHTML(noPreviewHtmlCode());
  const auto address = platform::URL::make(helpPageResultItem->getCalloutURL());
  calloutWebView->load(platform::net::URLRequest(address ? address->absoluteString() : kHelpSiteRoot,
                                                 platform::net::URLRequestCachePolicy::useProtocolCachePolicy,
                                                 kRequestTimeout));
  calloutWebView->setAllowsBackForwardNavigationGestures(true);
}

void HelpPagesCalloutVC::showHTML(const std::string& html) {
  loadHTML(*calloutWebView, html, kHTMLColor, ThemeService::sharedInstance().theme()->fontName(),
           kHTMLFontSize);
}

void HelpPagesCalloutVC::startObserving() {
  // Turns a member function into a notification handler. The screen is captured weakly, since it
  // keeps the observations itself and a handler that owned it would stop it from ever being
  // released.
  const auto on = [weak = std::weak_ptr<HelpPagesCalloutVC>(sharedAs<HelpPagesCalloutVC>())](Work work) {
    return [weak, work](const platform::Notification&) {
      if (const auto self = weak.lock()) (self.get()->*work)();
    };
  };
  // The handlers go by position: content arrived, unknown error, no connection. Swapping two of
  // them would still compile, as they all have the same type.
  observeCalloutLoader(calloutVCData.get(),
                       {on(&HelpPagesCalloutVC::reload), on(&HelpPagesCalloutVC::showUnknown),
                        on(&HelpPagesCalloutVC::showNoInterNet)},
                       true, observations_);
}

void HelpPagesCalloutVC::onMain(std::weak_ptr<HelpPagesCalloutVC> screen, Work work) {
  // The screen is locked on the main queue only, so that it is never released elsewhere.
  performUIUpdatesOnMain([screen = std::move(screen), work] {
    if (const auto self = screen.lock()) (self.get()->*work)();
  });
}

void HelpPagesCalloutVC::reloadTableView() {
  onMain(sharedAs<HelpPagesCalloutVC>(), &HelpPagesCalloutVC::reload);
}

void HelpPagesCalloutVC::showErrorMessageView() {
  onMain(sharedAs<HelpPagesCalloutVC>(), &HelpPagesCalloutVC::showUnknown);
}

void HelpPagesCalloutVC::showNoInterNetError() {
  onMain(sharedAs<HelpPagesCalloutVC>(), &HelpPagesCalloutVC::showNoInterNet);
}

// Ends the waiting state whether or not there is a loader. The web view is not revealed here: that
// happens in didFinish() once the HTML has loaded.
void HelpPagesCalloutVC::reload() {
  stopIndicator();
  removeErrorViews();
  if (!calloutVCData) return;
  // An empty body from the loader counts as having no preview and gets the fixed page, not a blank
  // one.
  showHTML(calloutVCData->finalContent.empty() ? noPreviewHtmlCode() : calloutVCData->finalContent);
}

void HelpPagesCalloutVC::showUnknown() { showError(unKnownError()); }

void HelpPagesCalloutVC::showNoInterNet() { showError(noInterNetError()); }

// The error view is added last so that it lies over the revealed web view. Each kind of error
// reuses its one view, so the same error twice does not stack two copies.
void HelpPagesCalloutVC::showError(const std::shared_ptr<SearchResultsErrorMessage>& errorView) {
  stopIndicator();
  calloutWebView->setHidden(false);
  view()->addSubview(errorView);
}

void HelpPagesCalloutVC::stopIndicator() {
  if (activityIndicator) activityIndicator->stopAnimating();
}

void HelpPagesCalloutVC::removeErrorViews() {
  // The getters make a view that does not exist yet, so the first call here creates both error
  // views, with the root's frame as it is at that moment.
  unKnownError()->removeFromSuperview();
  noInterNetError()->removeFromSuperview();
}

void HelpPagesCalloutVC::retryForCalloutRequest() {
  removeErrorViews();
  if (activityIndicator) activityIndicator->startAnimating();
  // The loader's answer comes back through the observed notifications, so nothing more is loaded
  // here.
  if (calloutVCData) return calloutVCData->sendCalloutDataRequest();
  // An article loaded by its address has no loader to ask: its load runs again.
  loadWebView();
}

// Reached for HTML handed over by showHTML() as well as for a page fetched by its address, so both
// are revealed here.
void HelpPagesCalloutVC::didFinish(web::WebView& /*webView*/, const web::WebNavigation& /*navigation*/) {
  stopIndicator();
  calloutWebView->setHidden(false);
}

void HelpPagesCalloutVC::didFailProvisionalNavigation(web::WebView& /*webView*/,
                                                      const web::WebNavigation& /*navigation*/,
                                                      const platform::Error& /*error*/) {
  // A page that never arrived (refused certificate, no server) fails like one that broke off.
  navigationFailed();
}

void HelpPagesCalloutVC::didFail(web::WebView& /*webView*/, const web::WebNavigation& /*navigation*/,
                                 const platform::Error& /*error*/) {
  navigationFailed();
}

void HelpPagesCalloutVC::navigationFailed() {
  stopIndicator();
  calloutWebView->setHidden(false);
  // Only queues the error view: it appears on a later turn of the main queue, after the spinner
  // has stopped and the web view is visible.
  showErrorMessageView();
}

void HelpPagesCalloutVC::decidePolicyFor(web::WebView& /*webView*/, const web::WebNavigationAction& action,
                                         PolicyHandler handler) {
  decideCalloutNavigationPolicy(action, handler);
}

}  // namespace searchkit
