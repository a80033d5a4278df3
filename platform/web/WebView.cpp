/*
 * Runs page loads for a headless view as a chain of main-queue steps: policy question, fetch,
 * commit, images, finish. One shared Load record stands for the load in progress, and comparing it
 * with current_ after an asynchronous answer is how results of a stopped or replaced load are
 * dropped. Page loads go through begin, which replaces the previous load. Committing swaps in the
 * scanned page and starts its images; the last image to settle ends the load. Delegate calls and
 * callbacks hold the view weakly, so they fall away once it is destroyed.
 */
#include "platform/web/WebView.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string_view>
#include <utility>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/TextMatching.h"
#include "platform/net/URLError.h"
#include "platform/net/URLSession.h"
#include "platform/web/JavaScriptStringLiteral.h"
#include "platform/web/URLReferenceResolver.h"
#include "platform/web/WebViewProtocolBridge.h"

namespace platform::web {
namespace {

// The style-injection script: a string literal between these two.
constexpr std::string_view kStyleScriptPrefix =
    "var style = document.createElement('style'); style.innerHTML = ";
constexpr std::string_view kStyleScriptSuffix = "; document.head.appendChild(style);";

// Compares exactly, so callers lowercase the scheme first.
bool isWeb(std::string_view scheme) { return scheme == "http" || scheme == "https"; }

Error scriptError(std::string description) {
  return Error::withDescription(WebView::kErrorDomain, WebView::kJavaScriptExceptionOccurred,
                                std::move(description));
}

// Counts the bytes that do not continue a UTF-8 sequence (continuation bytes look like 10xxxxxx).
// "é" is C3 A9: C3 counts, A9 does not, giving 1.
std::size_t codePointCount(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(
      text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool isInside(const std::filesystem::path& file, const std::filesystem::path& access) {
  const auto normalFile = file.lexically_normal();
  const auto normalAccess = access.lexically_normal();
  if (normalFile == normalAccess) return true;
  const auto relative = normalFile.lexically_relative(normalAccess);
  return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

// The state of one load, shared by the callbacks that work on it. Its pointer serves as its
// identity: a callback holding a Load that is no longer current_ is out of date.
struct WebView::Load {
  WebNavigation navigation;
  net::URLRequest request;
  std::function<void(const std::shared_ptr<Load>&)> fetch;
  // Past its policy question: stopping it now is a failure the delegate hears.
  bool started = false;
  // The page has been replaced by this load's content. From here on a stop is reported through
  // didFail instead of didFailProvisionalNavigation.
  bool committed = false;
  // Image fetches not yet settled, whether they succeed or fail; the load ends when this reaches
  // zero.
  std::size_t pendingImages = 0;
  std::vector<std::shared_ptr<net::URLSessionTask>> tasks;
};

WebView::WebView(ui::Rect frame, WebViewConfiguration configuration)
    : View(frame), configuration_(configuration), scrollView_(std::make_shared<ui::ScrollView>()) {
  setAccessibilityIdentifier("WebView");
}

// Cancels the running tasks without telling the delegate: work still queued for this view can no
// longer lock its weak pointer and does nothing.
WebView::~WebView() {
  if (current_) {
    for (const auto& task : current_->tasks) task->cancel();
  }
  for (const auto& [key, session] : sessions_) session->invalidateAndCancel();
}

WebNavigation WebView::loadHTMLString(const std::string& html, const std::optional<URL>& baseURL) {
  // The policy question needs an address even when the HTML has none, so about:blank stands in.
  net::URLRequest request(baseURL ? baseURL->absoluteString() : "about:blank");
  // Capturing a plain this works because fetch is called from code that has just locked the view,
  // so the view outlives the call.
  return begin(std::move(request), [this, html, baseURL](const std::shared_ptr<Load>& load) {
    commit(load, html, true, baseURL);
  });
}

WebNavigation WebView::load(const net::URLRequest& request) {
  return begin(request, [this](const std::shared_ptr<Load>& load) { fetchDocument(load); });
}

WebNavigation WebView::loadFileURL(const URL& url, const URL& readAccessURL) {
  return begin(net::URLRequest(url.absoluteString()), [this, url,
                                                       readAccessURL](const std::shared_ptr<Load>& load) {
    // These checks wait until the policy has allowed the load, so a refused file reaches the
    // delegate as a failed navigation, not as a result of this call.
    const std::filesystem::path file = url.path();
    if (url.scheme() != "file" || readAccessURL.scheme() != "file" || !isInside(file, readAccessURL.path())) {
      return failProvisionally(load, net::URLError::make(net::URLError::noPermissionsToReadFile));
    }
    const auto extension = TextMatching::lowercased(file.extension().string());
    if (extension != ".html" && extension != ".htm") {
      // Any other file shows as it is, however large: nothing of it is read here.
      std::error_code error;
      if (!std::filesystem::is_regular_file(file, error) || ::access(file.c_str(), R_OK) != 0) {
        return failProvisionally(load, net::URLError::make(net::URLError::fileDoesNotExist));
      }
      // Commits an empty page under the file's address. With no images to wait for, the load
      // finishes at once.
      return commit(load, {}, false, url);
    }
    // No more of a page than of one from the network, and nothing past it is read.
    const auto contents = AtomicFile::readPrefix(
        file, net::URLSessionConfiguration::defaultSessionConfiguration().maximumResponseBodyBytes);
    if (!contents) return failProvisionally(load, net::URLError::make(net::URLError::fileDoesNotExist));
    commit(load, *contents, true, url);
  });
}

void WebView::stopLoading() { cancelCurrent(); }

// Makes a new load current and returns its identifier before the delegate hears of it, since the
// policy question waits for a later turn of the main queue. Pass asksPolicy as false only when the
// policy has already allowed this request.
WebNavigation WebView::begin(net::URLRequest request, std::function<void(const std::shared_ptr<Load>&)> fetch,
                             bool asksPolicy) {
  // Must come before current_ is replaced, because it finds the old load's tasks through current_.
  cancelCurrent();
  auto load = std::make_shared<Load>();
  load->navigation = {nextNavigation_++};
  load->request = std::move(request);
  load->fetch = std::move(fetch);
  current_ = load;
  if (auto address = URL::make(load->request.url())) url_ = std::move(address);
  later([load, asksPolicy](WebView& view) {
    // Another load or a stop came before this turn. The policy is then not asked, and as the load
    // never started, no failure was reported either.
    if (view.current_ != load) return;
    const auto start = [load] {
      // Set before fetching, because the delegate may stop the load from inside its trust
      // challenge and must then hear the failure.
      load->started = true;
      load->fetch(load);
    };
    if (!asksPolicy) return start();
    view.askPolicy(load, start);
  });
  return load->navigation;
}

// The delegate may answer at once or much later, so the handler locks the view and compares the
// load again before it goes on.
void WebView::askPolicy(const std::shared_ptr<Load>& load, std::function<void()> allowed) {
  const WebNavigationAction action{load->request, WebNavigationType::other, true};
  auto decided = [weak = weakSelf(), load, action, allowed = std::move(allowed),
                  answered = false](WebNavigationActionPolicy policy) mutable {
    if (std::exchange(answered, true)) return;
    const auto view = weak.lock();
    if (!view) return;
    // Recorded before the staleness check, so an answer for a replaced load still appears in the
    // decisions.
    view->decisions_.emplace_back(action, policy);
    if (view->current_ != load) return;
    if (policy == WebNavigationActionPolicy::cancel) {
      // A refused load ends silently: neither a finish nor a failure is sent for it.
      view->current_.reset();
      return;
    }
    allowed();
  };
  if (const auto delegate = navigationDelegate())
    return delegate->decidePolicyFor(*this, action, std::move(decided));
  decided(WebNavigationActionPolicy::allow);
}

// Asks the policy without creating a Load, so a load in progress carries on while the delegate
// decides and is stopped only once begin runs for an allowed link.
void WebView::activateLink(const URL& url, bool opensNewWindow) {
  later([url, opensNewWindow](WebView& view) {
    const WebNavigationAction action{net::URLRequest(url.absoluteString()), WebNavigationType::linkActivated,
                                     !opensNewWindow};
    auto decided = [weak = view.weakSelf(), action,
                    answered = false](WebNavigationActionPolicy policy) mutable {
      if (std::exchange(answered, true)) return;
      const auto self = weak.lock();
      if (!self) return;
      self->decisions_.emplace_back(action, policy);
      if (policy == WebNavigationActionPolicy::cancel) return;
      // A new window leaves this view's page and load alone. Without a UI delegate, or when it
      // returns no view, the link opens nothing.
      if (!action.targetsMainFrame) {
        const auto ui = self->uiDelegate();
        const auto opened = ui ? ui->createWebView(*self, self->configuration_, action) : nullptr;
        if (opened) opened->load(action.request);
        return;
      }
      // The policy has just been answered for this tap; asking again would question the delegate
      // twice and record two decisions.
      self->begin(
          action.request, [raw = self.get()](const std::shared_ptr<Load>& load) { raw->fetchDocument(load); },
          false);
    };
    if (const auto delegate = view.navigationDelegate()) {
      return delegate->decidePolicyFor(view, action, std::move(decided));
    }
    decided(WebNavigationActionPolicy::allow);
  });
}

// True means that the activation was queued, not that the policy allowed it. Relative addresses
// resolve against the view's current address.
bool WebView::activateLinkTitled(const std::string& text) {
  const auto link =
      std::find_if(page_.links.begin(), page_.links.end(),
                   [&text](const HTMLPageScan::Link& candidate) { return candidate.text == text; });
  if (link == page_.links.end()) return false;
  const auto url = url_ ? URLReferenceResolver::resolve(*url_, link->href) : URL::make(link->href);
  if (!url) return false;
  activateLink(*url, !link->target.empty());
  return true;
}

// Sorts out addresses that cannot be fetched, then asks the delegate about server trust for https.
// Plain http, or a view without a delegate, goes straight to the fetch with normal verification.
void WebView::fetchDocument(const std::shared_ptr<Load>& load) {
  const auto url = URL::make(load->request.url());
  if (!url) return failProvisionally(load, net::URLError::make(net::URLError::badURL));
  const auto scheme = TextMatching::lowercased(url->scheme());
  if (!isWeb(scheme)) return failProvisionally(load, net::URLError::make(net::URLError::unsupportedURL));
  const auto delegate = navigationDelegate();
  if (scheme != "https" || !delegate) return fetchDocument(load, false);
  const ServerTrust trust{url->host().value_or(""), url->port().value_or(443)};
  const URLAuthenticationChallenge challenge{
      {trust.host, trust.port, URLProtectionSpace::kAuthenticationMethodServerTrust, trust}};
  delegate->didReceiveChallenge(
      *this, challenge,
      [weak = weakSelf(), load, answered = false](URLSessionAuthChallengeDisposition disposition,
                                                  std::optional<URLCredential> credential) mutable {
        if (std::exchange(answered, true)) return;
        const auto view = weak.lock();
        if (!view || view->current_ != load) return;
        switch (disposition) {
          case URLSessionAuthChallengeDisposition::useCredential:
            // A credential without a trust does not count as acceptance, and the server is then
            // verified as usual.
            return view->fetchDocument(load, credential && credential->trust);
          case URLSessionAuthChallengeDisposition::performDefaultHandling:
          case URLSessionAuthChallengeDisposition::rejectProtectionSpace:
            return view->fetchDocument(load, false);
          case URLSessionAuthChallengeDisposition::cancelAuthenticationChallenge:
            return view->failProvisionally(load, net::URLError::make(net::URLError::cancelled));
        }
      });
}

// Requires a request address that parses, which the overload above has checked; the result is
// dereferenced here unchecked.
void WebView::fetchDocument(const std::shared_ptr<Load>& load, bool acceptsPresentedTrust) {
  const auto scheme = TextMatching::lowercased(URL::make(load->request.url())->scheme());
  auto task =
      sessionFor(scheme, acceptsPresentedTrust)
          ->dataTask(load->request, [weak = weakSelf(), load](std::optional<Data> data,
                                                              std::optional<net::HTTPURLResponse> response,
                                                              std::optional<Error> error) {
            // Hops to the main queue before touching the view, using the static overload because
            // only a weak pointer is at hand in this callback.
            later(weak, [load, data = std::move(data), response = std::move(response),
                         error = std::move(error)](WebView& view) {
              if (view.current_ != load) return;
              // Only a missing response or an error fails the load. The status code is not looked
              // at, so the HTML body of a 404 is shown like another page.
              if (error || !response) {
                return view.failProvisionally(
                    load, error.value_or(net::URLError::make(net::URLError::badServerResponse)));
              }
              const auto mime = response->mimeType();
              // A response without a type is taken for HTML. Other types commit an empty page,
              // without text, links or images.
              const bool isHTML = !mime || *mime == "text/html" || *mime == "application/xhtml+xml";
              // The response's own address becomes the base, so after a redirect relative
              // references resolve against where the page really came from.
              view.commit(load, data ? stringFromData(*data) : std::string(), isHTML,
                          URL::make(response->url()));
            });
          });
  load->tasks.push_back(task);
  task->resume();
}

// Replaces everything that belongs to the shown page, then starts its images. The scripts and
// policy decisions recorded so far are kept, as they belong to the view and not to a page.
void WebView::commit(const std::shared_ptr<Load>& load, const std::string& html, bool isHTML,
                     const std::optional<URL>& base) {
  load->committed = true;
  if (base) url_ = base;
  page_ = isHTML ? HTMLPageScan::scan(html) : HTMLPageScan();
  setAccessibilityValue(page_.text.empty() ? std::nullopt : std::optional<std::string>(page_.text));
  images_.clear();
  injectedStyles_.clear();
  styleSheets_.clear();
  // Without a base, a reference survives only if it parses as an address by itself.
  const auto resolved = [&base](const std::string& reference) {
    return base ? URLReferenceResolver::resolve(*base, reference) : URL::make(reference);
  };
  for (const auto& reference : page_.styleSheets) {
    if (const auto sheet = resolved(reference)) styleSheets_.push_back(sheet->absoluteString());
  }
  std::vector<std::string> images;
  for (const auto& reference : page_.imageSources) {
    const auto image = resolved(reference);
    if (image && isWeb(TextMatching::lowercased(image->scheme()))) images.push_back(image->absoluteString());
  }
  // Counts just the images that will be fetched, after unresolvable and non-web ones are dropped;
  // counting those too would keep the load from ever finishing.
  load->pendingImages = images.size();
  for (const auto& image : images) fetchImage(load, image);
  // Finishes a page without images right here. With two images the count is 2 and this returns;
  // the completions bring it to 1, then 0, and the second one finishes the load.
  finishIfDone(load);
}

void WebView::fetchImage(const std::shared_ptr<Load>& load, const std::string& url) {
  const auto scheme = TextMatching::lowercased(URL::make(url)->scheme());
  // Images use normal verification even when the delegate accepted the page's certificate.
  auto task = sessionFor(scheme, false)
                  ->dataTask(net::URLRequest(url),
                             [weak = weakSelf(), load, url](std::optional<Data> data,
                                                            std::optional<net::HTTPURLResponse> response,
                                                            std::optional<Error> error) {
                               // A failed image is recorded with its error, and with status 0 when
                               // there was no response; it does not fail the page.
                               LoadedResource image{url, response ? response->statusCode() : 0,
                                                    data ? data->size() : 0, std::move(error)};
                               later(weak, [load, image = std::move(image)](WebView& view) {
                                 if (view.current_ != load) return;
                                 // Images are listed in the order they settle, which may differ
                                 // from page order.
                                 view.images_.push_back(image);
                                 --load->pendingImages;
                                 view.finishIfDone(load);
                               });
                             });
  load->tasks.push_back(task);
  task->resume();
}

void WebView::finishIfDone(const std::shared_ptr<Load>& load) {
  if (load->pendingImages > 0 || current_ != load) return;
  // Cleared before the delegate is told, so isLoading is already false in didFinish, and a load
  // begun meanwhile does not report this one as cancelled.
  current_.reset();
  later([navigation = load->navigation](WebView& view) {
    if (const auto delegate = view.navigationDelegate()) delegate->didFinish(view, navigation);
  });
}

void WebView::failProvisionally(const std::shared_ptr<Load>& load, const Error& error) {
  // The first outcome wins: once a load has ended or been replaced, later failures are ignored.
  if (current_ != load) return;
  current_.reset();
  later([navigation = load->navigation, error](WebView& view) {
    if (const auto delegate = view.navigationDelegate())
      delegate->didFailProvisionalNavigation(view, navigation, error);
  });
}

void WebView::cancelCurrent() {
  // Detaches the load first, so that callbacks of the tasks cancelled below find it out of date.
  const auto load = std::exchange(current_, nullptr);
  if (!load) return;
  for (const auto& task : load->tasks) task->cancel();
  if (!load->started) return;
  later([navigation = load->navigation, committed = load->committed](WebView& view) {
    const auto delegate = view.navigationDelegate();
    if (!delegate) return;
    const auto error = net::URLError::make(net::URLError::cancelled);
    // A stop while images are loading gives didFail; a stop while the document is still on its way
    // gives the provisional failure.
    if (committed) return delegate->didFail(view, navigation, error);
    delegate->didFailProvisionalNavigation(view, navigation, error);
  });
}

// Keeps one session for each pair of bridging and trust acceptance, created on first use. The
// separate key keeps accepted trust out of sessions that verify normally. Registration is looked
// up on each call, so a change takes effect with the next fetch.
std::shared_ptr<net::URLSession> WebView::sessionFor(const std::string& scheme, bool acceptsPresentedTrust) {
  const bool bridged = WebViewProtocolBridge::isRegistered(scheme);
  auto& session = sessions_[{bridged, acceptsPresentedTrust}];
  if (!session) {
    auto configuration = net::URLSessionConfiguration::defaultSessionConfiguration();
    configuration.usesRegisteredProtocolClasses = bridged;
    configuration.acceptsPresentedServerTrust = acceptsPresentedTrust;
    session = net::URLSession::sessionWithConfiguration(std::move(configuration));
  }
  return session;
}

// The view must be owned by a shared_ptr; otherwise shared_from_this throws. For the same reason
// this cannot be called from the constructor.
std::weak_ptr<WebView> WebView::weakSelf() {
  return std::weak_ptr<WebView>(std::static_pointer_cast<WebView>(shared_from_this()));
}

void WebView::later(std::function<void(WebView&)> work) { later(weakSelf(), std::move(work)); }

void WebView::later(std::weak_ptr<WebView> view, std::function<void(WebView&)> work) {
  DispatchQueue::main()->async([view = std::move(view), work = std::move(work)] {
    // The locked pointer keeps the view alive until the work returns, even if a delegate drops its
    // last other owner.
    if (const auto alive = view.lock()) work(*alive);
  });
}

void WebView::evaluateJavaScript(const std::string& script, ScriptCompletion completion) {
  // Recorded at the call, while the answer comes in a later turn and reflects the view's state at
  // that time.
  scripts_.push_back(script);
  later([script, completion = std::move(completion)](WebView& view) {
    std::optional<ScriptResult> result;
    std::optional<Error> error;
    if (script == "document.readyState") {
      result = std::string(view.isLoading() ? "loading" : "complete");
    } else if (script == "document.body.scrollHeight") {
      result = view.contentHeight();
    } else {
      result = view.styleScript(script, error);
    }
    if (completion) completion(std::move(result), std::move(error));
  });
}

// Accepts a script that is exactly the prefix, one string literal and the suffix, and keeps the
// literal's text. Success returns no value and leaves error unset, so callers tell it from failure
// by the error alone.
std::optional<WebView::ScriptResult> WebView::styleScript(const std::string& script,
                                                          std::optional<Error>& error) {
  const std::string_view text(script);
  if (!text.starts_with(kStyleScriptPrefix)) {
    error = scriptError("Unsupported script: no script engine");
    return std::nullopt;
  }
  std::size_t end = 0;
  auto style = JavaScriptStringLiteral::read(text.substr(kStyleScriptPrefix.size()), end);
  // The position in end counts from after the prefix, hence the sum. The rest must equal the
  // suffix exactly, so even a trailing space is an error.
  if (!style || text.substr(kStyleScriptPrefix.size() + end) != kStyleScriptSuffix) {
    error = scriptError("SyntaxError: the style script is not valid");
    return std::nullopt;
  }
  injectedStyles_.push_back(std::move(*style));
  return std::nullopt;
}

bool WebView::canPerformAction(const std::string& action) const {
  if (page_.text.empty()) return false;
  return action == kCopyAction || action == kSelectAllAction || action == kShareAction ||
         action == kLookUpAction;
}

// Estimates the height from fixed character and line sizes. At width 320 a line holds 320 / 8 = 40
// characters, so 85 characters take (85 + 39) / 40 = 3 lines, or 60 points. A blank line still
// takes one line, while a page without text has height 0.
double WebView::contentHeight() const {
  if (contentHeightOverride_) return *contentHeightOverride_;
  // At least one character per line, so a view narrower than one character, or not yet sized, does
  // not divide by zero below.
  const auto perLine =
      std::max<std::size_t>(1, static_cast<std::size_t>(bounds().size.width / kCharacterWidth));
  std::size_t lines = 0;
  std::istringstream text(page_.text);
  for (std::string line; std::getline(text, line);) {
    lines += std::max<std::size_t>(1, (codePointCount(line) + perLine - 1) / perLine);
  }
  return static_cast<double>(lines) * kLineHeight;
}

}  // namespace platform::web
