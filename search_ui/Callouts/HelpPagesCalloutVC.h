#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NotificationToken.h"
#include "platform/web/WebView.h"
#include "platform/web/WebViewDelegates.h"
#include "search_ui/Base/KSViewController.h"
#include "search_ui/Callouts/CalloutVCData.h"
#include "search_ui/Callouts/KSWKWebView.h"
#include "search_ui/Models/ViewModel/HelpPagesResultViewModel.h"
#include "search_ui/SearchResults/SearchResultErrorType.h"

namespace searchkit {

class KOSActivityIndicatorView;
class SearchResultsErrorMessage;

// One help article in a web view: the loader's body for an article with an id, else the article's
// own address when it has a preview, else a fixed "Preview not available" page. Main thread only;
// the loader's notifications may come from any thread and are moved to the main queue.
class HelpPagesCalloutVC : public KSViewController,
                           public platform::web::WebNavigationDelegate,
                           public platform::web::WebUIDelegate {
 public:
  static constexpr const char* kStoryboardName = "HelpPagesCalloutVC";
  // Where a preview address that is no URL leads instead.
  static constexpr const char* kHelpSiteRoot = "https://help.kelo.test/";
  static constexpr std::chrono::seconds kRequestTimeout{60};
  static constexpr const char* kHTMLColor = "#000000";
  static constexpr const char* kHTMLFontSize = "18px";

  // The initial screen of the storyboard "HelpPagesCalloutVC"; none when that is not a help article.
  static std::shared_ptr<HelpPagesCalloutVC> vcInstanceFromStoryboard();

  std::string noPreviewStr = "Preview not available";
  // The centred no-preview page, made once.
  const std::string& noPreviewHtmlCode();
  // The error views, made on first use with the view's frame; their retry calls
  // retryForCalloutRequest().
  const std::shared_ptr<SearchResultsErrorMessage>& unKnownError();
  const std::shared_ptr<SearchResultsErrorMessage>& noInterNetError();
  // Set by the opener before the view loads.
  std::shared_ptr<HelpPagesResultViewModel> helpPageResultItem;
  const std::shared_ptr<KSWKWebView> calloutWebView = makeWebView();
  std::shared_ptr<KOSActivityIndicatorView> activityIndicator;
  // Set by the opener, for an article with an id.
  std::shared_ptr<CalloutVCData> calloutVCData;

  virtual void loadWebView();
  virtual void configureWebView();

  void viewDidLoad() override;
  std::string displayName() const override { return "HelpPagesCalloutVC"; }

  // Notification targets: each queues its work on the main queue.
  void reloadTableView();
  void showNoInterNetError();
  void showErrorMessageView();
  // The error views' retry: the loader asks again, or, without one, the article loads again.
  virtual void retryForCalloutRequest();

  void didFinish(platform::web::WebView& webView, const platform::web::WebNavigation& navigation) override;
  void didFailProvisionalNavigation(platform::web::WebView& webView,
                                    const platform::web::WebNavigation& navigation,
                                    const platform::Error& error) override;
  void didFail(platform::web::WebView& webView, const platform::web::WebNavigation& navigation,
               const platform::Error& error) override;
  // A tapped link never navigates here: the system opens it when it can.
  void decidePolicyFor(platform::web::WebView& webView, const platform::web::WebNavigationAction& action,
                       PolicyHandler handler) override;
  // Server-trust challenges keep the default handling, which checks the chain and the host name.

 private:
  using Work = void (HelpPagesCalloutVC::*)();

  static std::shared_ptr<KSWKWebView> makeWebView();
  // Runs `work` on a later main-queue turn, if the screen is still there then; any thread.
  static void onMain(std::weak_ptr<HelpPagesCalloutVC> screen, Work work);
  std::shared_ptr<SearchResultsErrorMessage> makeErrorView(SearchResultErrorType type);
  void startObserving();
  void showHTML(const std::string& html);
  void reload();
  void showUnknown();
  void showNoInterNet();
  void showError(const std::shared_ptr<SearchResultsErrorMessage>& errorView);
  void stopIndicator();
  void removeErrorViews();
  void navigationFailed();

  std::string noPreviewHtmlCode_;
  std::shared_ptr<SearchResultsErrorMessage> unKnownError_;
  std::shared_ptr<SearchResultsErrorMessage> noInterNetError_;
  std::vector<platform::NotificationToken> observations_;
};

}  // namespace searchkit
