#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/foundation/Error.h"
#include "platform/web/WebNavigation.h"

namespace platform::web {

class WebView;
struct WebViewConfiguration;

// Hears how a web view's loads go, on the main thread; every method is optional.
class WebNavigationDelegate {
 public:
  using PolicyHandler = std::function<void(WebNavigationActionPolicy)>;
  using ChallengeHandler =
      std::function<void(URLSessionAuthChallengeDisposition, std::optional<URLCredential>)>;

  virtual ~WebNavigationDelegate() = default;

  // Asked before each load and for each activated link; the handler may be called later. Allowed
  // when not answered by a subclass.
  virtual void decidePolicyFor(WebView& /*webView*/, const WebNavigationAction& /*action*/,
                               PolicyHandler handler) {
    handler(WebNavigationActionPolicy::allow);
  }
  virtual void didFinish(WebView& /*webView*/, const WebNavigation& /*navigation*/) {}
  // The load failed before its page was shown.
  virtual void didFailProvisionalNavigation(WebView& /*webView*/, const WebNavigation& /*navigation*/,
                                            const Error& /*error*/) {}
  // The load failed after its page was shown, such as when it was stopped while loading images.
  virtual void didFail(WebView& /*webView*/, const WebNavigation& /*navigation*/, const Error& /*error*/) {}
  // Asked before each https page is fetched; default handling verifies the chain and host name.
  virtual void didReceiveChallenge(WebView& /*webView*/, const URLAuthenticationChallenge& /*challenge*/,
                                   ChallengeHandler handler) {
    handler(URLSessionAuthChallengeDisposition::performDefaultHandling, std::nullopt);
  }
};

// Asked for what the page wants of the app's user interface; every method is optional.
class WebUIDelegate {
 public:
  virtual ~WebUIDelegate() = default;

  // A link opening a new window was allowed: the new web view, or none to open nothing.
  virtual std::shared_ptr<WebView> createWebView(WebView& /*webView*/,
                                                 const WebViewConfiguration& /*configuration*/,
                                                 const WebNavigationAction& /*action*/) {
    return nullptr;
  }
};

}  // namespace platform::web
