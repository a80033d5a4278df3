#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/URL.h"
#include "platform/net/URLRequest.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "platform/web/HTMLPageScan.h"
#include "platform/web/WebNavigation.h"
#include "platform/web/WebViewDelegates.h"

namespace platform::net {
class URLSession;
}

namespace platform::web {

struct WebViewConfiguration {};

// A headless web view. A load asks the navigation delegate's policy, fetches the page (https pages
// after the server-trust question), shows it, fetches its images through the URL loading system,
// then finishes. Requests of a scheme the protocol bridge lists pass the registered URL protocols;
// others go straight to the network. No script engine: evaluateJavaScript answers a few known
// scripts. Main thread only; delegates hear everything on the main queue, never inline.
class WebView : public ui::View {
 public:
  using ScriptResult = std::variant<std::string, double>;
  using ScriptCompletion =
      std::function<void(std::optional<ScriptResult> result, std::optional<Error> error)>;

  static constexpr const char* kErrorDomain = "WKErrorDomain";
  static constexpr int kJavaScriptExceptionOccurred = 4;
  // The average glyph advance and line height of the deterministic content height.
  static constexpr double kCharacterWidth = 8;
  static constexpr double kLineHeight = 20;

  // One image of the page as it was fetched.
  struct LoadedResource {
    std::string url;
    int statusCode = 0;
    std::size_t byteCount = 0;
    std::optional<Error> error;
  };

  explicit WebView(ui::Rect frame = {}, WebViewConfiguration configuration = {});
  ~WebView() override;

  const WebViewConfiguration& configuration() const { return configuration_; }
  const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }

  std::shared_ptr<WebNavigationDelegate> navigationDelegate() const { return navigationDelegate_.lock(); }
  void setNavigationDelegate(std::weak_ptr<WebNavigationDelegate> delegate) {
    navigationDelegate_ = std::move(delegate);
  }
  std::shared_ptr<WebUIDelegate> uiDelegate() const { return uiDelegate_.lock(); }
  void setUIDelegate(std::weak_ptr<WebUIDelegate> delegate) { uiDelegate_ = std::move(delegate); }

  bool isOpaque() const { return isOpaque_; }
  void setOpaque(bool opaque) { isOpaque_ = opaque; }
  bool allowsLinkPreview() const { return allowsLinkPreview_; }
  void setAllowsLinkPreview(bool allows) { allowsLinkPreview_ = allows; }
  bool allowsBackForwardNavigationGestures() const { return allowsBackForwardGestures_; }
  void setAllowsBackForwardNavigationGestures(bool allows) { allowsBackForwardGestures_ = allows; }

  // The page's relative references resolve against `baseURL`; without one they stay unresolved.
  WebNavigation loadHTMLString(const std::string& html, const std::optional<URL>& baseURL);
  WebNavigation load(const net::URLRequest& request);
  // Reads a local file; one outside `readAccessURL` (a file or a folder) fails to load.
  WebNavigation loadFileURL(const URL& url, const URL& readAccessURL);
  // Stops the current load; a page already shown stays.
  void stopLoading();

  // A person tapping a link of the page: asks the policy as a link activation and, when allowed,
  // loads it (one opening a new window through the UI delegate). Returns at once.
  void activateLink(const URL& url, bool opensNewWindow = false);
  // The same for the first link of the shown page whose text is `text`; false when there is none
  // or its address does not resolve.
  bool activateLinkTitled(const std::string& text);

  void evaluateJavaScript(const std::string& script, ScriptCompletion completion);

  // The edit-menu actions the shown page offers while it has text.
  static constexpr const char* kCopyAction = "copy:";
  static constexpr const char* kSelectAllAction = "selectAll:";
  static constexpr const char* kShareAction = "_share:";
  static constexpr const char* kLookUpAction = "_lookup:";
  bool canPerformAction(const std::string& action) const override;

  bool isLoading() const { return current_ != nullptr; }
  // The address of the page shown, or of the load in progress.
  const std::optional<URL>& url() const { return url_; }
  // The shown page's visible text, also its accessibility value for the screen printer.
  const std::string& pageText() const { return page_.text; }
  const HTMLPageScan& page() const { return page_; }
  // The shown page's style sheet references and images, resolved against its base.
  const std::vector<std::string>& linkedStyleSheets() const { return styleSheets_; }
  const std::vector<LoadedResource>& loadedImages() const { return images_; }
  // The style texts scripts added to the shown page.
  const std::vector<std::string>& injectedStyles() const { return injectedStyles_; }
  // Every script evaluated, in order.
  const std::vector<std::string>& evaluatedScripts() const { return scripts_; }
  // What the policy handlers answered, in order.
  const std::vector<std::pair<WebNavigationAction, WebNavigationActionPolicy>>& policyDecisions() const {
    return decisions_;
  }

  // "document.body.scrollHeight": the text's wrapped lines at this width, unless a test fixes it.
  double contentHeight() const;
  void setContentHeightForTesting(std::optional<double> height) { contentHeightOverride_ = height; }

 private:
  struct Load;

  WebNavigation begin(net::URLRequest request, std::function<void(const std::shared_ptr<Load>&)> fetch,
                      bool asksPolicy = true);
  void askPolicy(const std::shared_ptr<Load>& load, std::function<void()> allowed);
  void fetchDocument(const std::shared_ptr<Load>& load);
  void fetchDocument(const std::shared_ptr<Load>& load, bool acceptsPresentedTrust);
  void commit(const std::shared_ptr<Load>& load, const std::string& html, bool isHTML,
              const std::optional<URL>& base);
  void fetchImage(const std::shared_ptr<Load>& load, const std::string& url);
  void finishIfDone(const std::shared_ptr<Load>& load);
  void failProvisionally(const std::shared_ptr<Load>& load, const Error& error);
  // Ends the current load as stopped, telling its delegate when it is past its policy question.
  void cancelCurrent();
  std::shared_ptr<net::URLSession> sessionFor(const std::string& scheme, bool acceptsPresentedTrust);
  std::weak_ptr<WebView> weakSelf();
  // Queues `work` on the main queue for the view, dropped if the view is gone by then; any thread.
  void later(std::function<void(WebView&)> work);
  static void later(std::weak_ptr<WebView> view, std::function<void(WebView&)> work);
  std::optional<ScriptResult> styleScript(const std::string& script, std::optional<Error>& error);

  WebViewConfiguration configuration_;
  std::shared_ptr<ui::ScrollView> scrollView_;
  std::weak_ptr<WebNavigationDelegate> navigationDelegate_;
  std::weak_ptr<WebUIDelegate> uiDelegate_;
  bool isOpaque_ = true;
  bool allowsLinkPreview_ = true;
  bool allowsBackForwardGestures_ = false;

  std::uint64_t nextNavigation_ = 1;
  std::shared_ptr<Load> current_;
  std::optional<URL> url_;
  HTMLPageScan page_;
  std::vector<std::string> styleSheets_;
  std::vector<LoadedResource> images_;
  std::vector<std::string> injectedStyles_;
  std::vector<std::string> scripts_;
  std::vector<std::pair<WebNavigationAction, WebNavigationActionPolicy>> decisions_;
  std::optional<double> contentHeightOverride_;
  std::map<std::pair<bool, bool>, std::shared_ptr<net::URLSession>> sessions_;
};

}  // namespace platform::web
