/*
 * Drives a WebView against a local test server and checks what it asks its delegate, what it
 * requests and what it ends up showing. The fixture owns the view, a delegate that logs callbacks
 * as text lines, and two canned server routes. A test starts a load, pumps the main loop until the
 * log ends in a finish or a failure, then compares the log, the page text and the paths the server
 * saw. Protocol classes and bridged schemes are registered through static calls, so the fixture's
 * destructor undoes them before the next test. The script tests add a helper that turns the
 * callback of evaluateJavaScript into a returned value.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "localkelo/LocalKelo.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/URL.h"
#include "platform/net/NetworkRouting.h"
#include "platform/net/URLError.h"
#include "platform/net/URLProtocol.h"
#include "platform/web/WebView.h"
#include "platform/web/WebViewProtocolBridge.h"
#include "tests/platform/net/Gate.h"
#include "tests/support/FailingReads.h"
#include "tests/support/LocalKeloFixture.h"

namespace {

namespace net = platform::net;
namespace web = platform::web;
using localkelo::RecordedRequest;
using localkelo::Response;
using platform::URL;

Response page(std::string html) { return {200, std::move(html), "text/html", {}}; }

// Records each event as a line, and answers policy and trust questions as the test sets.
class RecordingNavigationDelegate : public web::WebNavigationDelegate {
 public:
  void decidePolicyFor(web::WebView&, const web::WebNavigationAction& action,
                       PolicyHandler handler) override {
    // Link activations get their own policy and their own prefix in the log; other navigation
    // types share loadPolicy. The event is stored before the handler runs, so whatever the answer
    // triggers is logged after the question.
    const bool link = action.navigationType == web::WebNavigationType::linkActivated;
    events.push_back(std::string(link ? "policy link " : "policy other ") + action.request.url());
    handler(link ? linkPolicy : loadPolicy);
  }
  void didFinish(web::WebView&, const web::WebNavigation&) override { events.push_back("finish"); }
  void didFailProvisionalNavigation(web::WebView&, const web::WebNavigation&,
                                    const platform::Error& error) override {
    events.push_back("provisional failure " + std::to_string(error.code));
  }
  void didFail(web::WebView&, const web::WebNavigation&, const platform::Error& error) override {
    events.push_back("failure " + std::to_string(error.code));
  }
  void didReceiveChallenge(web::WebView&, const web::URLAuthenticationChallenge& challenge,
                           ChallengeHandler handler) override {
    events.push_back("challenge " + challenge.protectionSpace.host + " " +
                     challenge.protectionSpace.authenticationMethod);
    // Default handling leaves the verdict to the loader's own certificate check, which is how the
    // untrusted host comes to fail.
    if (!usesPresentedTrust)
      return handler(web::URLSessionAuthChallengeDisposition::performDefaultHandling, std::nullopt);
    // serverTrust is dereferenced without a check, so usesPresentedTrust may be set only where the
    // challenge carries a server trust.
    handler(web::URLSessionAuthChallengeDisposition::useCredential,
            web::URLCredential::withTrust(*challenge.protectionSpace.serverTrust));
  }

  web::WebNavigationActionPolicy loadPolicy = web::WebNavigationActionPolicy::allow;
  // Links are cancelled by default, so a test that wants an activated link to load has to set this
  // to allow first.
  web::WebNavigationActionPolicy linkPolicy = web::WebNavigationActionPolicy::cancel;
  bool usesPresentedTrust = false;
  std::vector<std::string> events;
};

// Serves "/claimed/" addresses itself, so a test sees whether a request passed the registered protocols.
class ClaimingProtocol : public net::URLProtocol {
 public:
  using URLProtocol::URLProtocol;
  static bool canInitWithRequest(const net::URLRequest& request) {
    // Matches on the path fragment alone, whatever the host or scheme, so the same address can be
    // served by the network or by this class depending on bridging.
    return request.url().find("/claimed/") != std::string::npos;
  }
  void startLoading() override {
    // The answer is given synchronously and in protocol order: response, data, finish. The
    // declared length of 3 matches the three bytes of "png", and the byte count in the bridging
    // test depends on it.
    client().didReceiveResponse(
        net::HTTPURLResponse::withMIMEType(request().url(), "image/png", 3, std::nullopt),
        net::URLCacheStoragePolicy::notAllowed);
    client().didLoadData(platform::dataFromString("png"));
    client().didFinishLoading();
  }
};

class WebViewTest : public testsupport::LocalKeloFixture {
 protected:
  // The view and delegate already exist here because their member initializers run before this
  // body. The page markup is chosen for text extraction: a title that must not show, a double
  // space that must collapse, and an inline tag that must not break the line. Its image path is
  // relative to the host root.
  WebViewTest() {
    webView->setNavigationDelegate(delegate);
    kelo.search().handle("GET", "/page", [](const RecordedRequest&) {
      return page(
          "<html><head><title>Hidden</title></head><body><p>First  line</p><div>Second <b>line</b></div>"
          "<img src=\"/images/a.png\"></body></html>");
    });
    kelo.search().handle("GET", "/images/a.png", [](const RecordedRequest&) {
      return Response{200, "img", "image/png", {}};
    });
  }
  ~WebViewTest() override {
    // Registrations outlive a single view, so they are cleared here or later tests would have
    // their images claimed. The view is then released by hand, before the delegate and the server
    // fixture go, and the wait lets work already under way end while they still exist.
    net::URLProtocol::resetRegisteredClasses();
    web::WebViewProtocolBridge::reset();
    webView.reset();
    waitUntilIdle();
  }

  // Returns false if the pump gives up. "failure" matches both the provisional and the later kind.
  // Events left from an earlier load also satisfy the last condition, so a test that does not
  // clear them relies on isLoading() alone to wait for the new load. A load cancelled by policy
  // logs neither ending and needs another wait.
  bool settled() {
    return pumpUntil([this] {
      return !delegate->events.empty() && !webView->isLoading() &&
             (delegate->events.back() == "finish" ||
              delegate->events.back().find("failure") != std::string::npos);
    });
  }
  std::vector<std::string> requestedPaths(localkelo::Server& server) const {
    std::vector<std::string> paths;
    for (const auto& request : server.requests()) paths.push_back(request.path);
    return paths;
  }

  // The width of 80 matters: the script test derives its line count, and so the scroll height,
  // from it.
  std::shared_ptr<web::WebView> webView =
      std::make_shared<web::WebView>(platform::ui::Rect{{0, 0}, {80, 400}});
  std::shared_ptr<RecordingNavigationDelegate> delegate = std::make_shared<RecordingNavigationDelegate>();
};

TEST_F(WebViewTest, ARequestIsAskedForThenVerifiedThenShownWithItsImages) {
  const auto address = urlFor(kelo.search(), "/page");
  webView->load(net::URLRequest(address));
  ASSERT_TRUE(settled());

  // The whole list is compared, so an extra callback fails the test too. The image comes from the
  // same server yet adds no policy or challenge line of its own.
  EXPECT_EQ(delegate->events,
            (std::vector<std::string>{"policy other " + address,
                                      "challenge search.kelo.test NSURLAuthenticationMethodServerTrust",
                                      "finish"}));
  // The title is left out, the two spaces become one, and the paragraph and the div each get a
  // line while the bold text stays inline.
  EXPECT_EQ(webView->pageText(), "First line\nSecond line");
  EXPECT_EQ(webView->accessibilityValue(), "First line\nSecond line") << "what the screen printer shows";
  ASSERT_EQ(webView->loadedImages().size(), 1u);
  EXPECT_EQ(webView->loadedImages()[0].url, urlFor(kelo.search(), "/images/a.png"));
  EXPECT_EQ(webView->loadedImages()[0].statusCode, 200);
  EXPECT_EQ(requestedPaths(kelo.search()), (std::vector<std::string>{"/page", "/images/a.png"}));
}

TEST_F(WebViewTest, HTMLResolvesItsReferencesAgainstTheBaseURL) {
  // The base names a file, so its last segment is dropped when resolving: "callout.css" becomes
  // /docs/callout.css and "../images/a.png" becomes /images/a.png, which the fixture serves.
  const auto base = URL::make(urlFor(kelo.search(), "/docs/callout.css"));
  webView->loadHTMLString(
      "<html><head><link rel=\"stylesheet\" href=\"callout.css\"></head><body>Hi<img src=\"../images/a.png\">"
      "<img src=\"data:image/png;base64,AA==\"></body></html>",
      base);
  ASSERT_TRUE(settled());
  // No challenge is logged, since the markup is handed over directly and only the image goes to
  // the server. The policy question carries the base address.
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"policy other " + base->absoluteString(), "finish"}));
  EXPECT_EQ(webView->linkedStyleSheets(),
            (std::vector<std::string>{urlFor(kelo.search(), "/docs/callout.css")}));
  // The style sheet is listed as linked but not requested, and the data: image needs no request.
  EXPECT_EQ(requestedPaths(kelo.search()), (std::vector<std::string>{"/images/a.png"}))
      << "only web images are fetched";
  EXPECT_EQ(webView->pageText(), "Hi");
}

TEST_F(WebViewTest, ImagesPassTheRegisteredProtocolsOnlyForBridgedSchemes) {
  net::URLProtocol::registerClass<ClaimingProtocol>();
  const std::string html = "<img src=\"" + urlFor(kelo.search(), "/claimed/b.png") + "\">";
  // The network body is seven bytes and the protocol's is three, so the size of the loaded image
  // tells which of them answered.
  kelo.search().handle("GET", "/claimed/b.png", [](const RecordedRequest&) {
    return Response{200, "network", "image/png", {}};
  });

  webView->loadHTMLString(html, std::nullopt);
  ASSERT_TRUE(settled());
  EXPECT_EQ(requestedPaths(kelo.search()), (std::vector<std::string>{"/claimed/b.png"}))
      << "not bridged: the network";

  // Both logs are emptied so that the second half sees only the bridged load; otherwise the first
  // request would still be in the server's list.
  kelo.search().clearRequests();
  web::WebViewProtocolBridge::registerScheme("https");
  delegate->events.clear();
  webView->loadHTMLString(html, std::nullopt);
  ASSERT_TRUE(settled());
  EXPECT_TRUE(kelo.search().requests().empty()) << "bridged: the protocol answered";
  ASSERT_EQ(webView->loadedImages().size(), 1u);
  EXPECT_EQ(webView->loadedImages()[0].byteCount, 3u);
}

TEST_F(WebViewTest, ACancelledPolicyLoadsNothing) {
  delegate->loadPolicy = web::WebNavigationActionPolicy::cancel;
  webView->load(net::URLRequest(urlFor(kelo.search(), "/page")));
  // settled() cannot be used here, because a cancelled policy logs neither a finish nor a failure.
  ASSERT_TRUE(pumpUntil([this] { return !webView->isLoading(); }));
  // Runs what is still queued on the main loop, so a late callback would show up in the count
  // below.
  drainMain();
  EXPECT_EQ(delegate->events.size(), 1u);
  EXPECT_TRUE(kelo.search().requests().empty());
  EXPECT_EQ(webView->policyDecisions().at(0).second, web::WebNavigationActionPolicy::cancel);
}

TEST_F(WebViewTest, AnActivatedLinkIsAskedForAndLoadsOnlyWhenAllowed) {
  EXPECT_FALSE(webView->canPerformAction(web::WebView::kCopyAction)) << "no text to copy yet";
  webView->loadHTMLString("<p>Start <a href=\"https://search.kelo.test/page\">go</a></p>", std::nullopt);
  ASSERT_TRUE(settled());
  EXPECT_TRUE(webView->canPerformAction(web::WebView::kCopyAction));
  EXPECT_FALSE(webView->canPerformAction("paste:"));
  ASSERT_EQ(webView->page().links.size(), 1u);
  EXPECT_EQ(webView->page().links[0].text, "go");

  const auto link = URL::make(webView->page().links[0].href);
  webView->activateLink(*link);
  // The first decision came from loading the HTML, so the second one is the link's.
  ASSERT_TRUE(pumpUntil([this] { return webView->policyDecisions().size() == 2; }));
  drainMain();
  EXPECT_EQ(delegate->events.back(), "policy link https://search.kelo.test/page");
  EXPECT_EQ(webView->pageText(), "Start go") << "cancelled: the page stays";
  EXPECT_TRUE(kelo.search().requests().empty());

  delegate->linkPolicy = web::WebNavigationActionPolicy::allow;
  EXPECT_FALSE(webView->activateLinkTitled("Start")) << "text outside any link";
  ASSERT_TRUE(webView->activateLinkTitled("go"));
  // The last event before this was the cancelled link's policy line, so "finish" here can only
  // belong to the newly allowed load.
  ASSERT_TRUE(pumpUntil([this] { return delegate->events.back() == "finish" && !webView->isLoading(); }));
  EXPECT_EQ(webView->pageText(), "First line\nSecond line");
}

TEST_F(WebViewTest, FailuresBeforeAndAfterThePageIsShown) {
  // Maps the name to a loopback port where no server is expected to listen, so the connection is
  // refused before any page exists and the failure counts as provisional.
  ASSERT_TRUE(net::NetworkRouting::shared().mapHost("closed.kelo.test", "127.0.0.1", 1));
  webView->load(net::URLRequest("https://closed.kelo.test/page"));
  ASSERT_TRUE(settled());
  EXPECT_EQ(delegate->events.back(),
            "provisional failure " + std::to_string(net::URLError::cannotConnectToHost));

  auto gate = nettest::Gate::make();
  nettest::GateOpener opener(gate);
  // The handler holds the image back so the test can act while the page is shown but still
  // loading. The gate is captured by value, so the handler keeps its own handle, and the
  // ten-second limit stops it from blocking for good.
  kelo.search().handle("GET", "/slow.png", [gate](const RecordedRequest&) {
    gate->arrive();
    gate->waitOpen(std::chrono::seconds(10));
    return Response{200, "late", "image/png", {}};
  });
  delegate->events.clear();
  webView->loadHTMLString("<p>Shown</p><img src=\"" + urlFor(kelo.search(), "/slow.png") + "\">",
                          std::nullopt);
  ASSERT_TRUE(pumpUntil([&] { return gate->arrived(); }));
  // Text is available while the image is still outstanding, which is why the stop below yields a
  // plain failure and not a provisional one.
  EXPECT_EQ(webView->pageText(), "Shown");
  webView->stopLoading();
  ASSERT_TRUE(settled());
  EXPECT_EQ(delegate->events.back(), "failure " + std::to_string(net::URLError::cancelled));
  // Lets the held response go out after the cancellation, then waits for idle, so a finish wrongly
  // sent for it would be the last event.
  gate->open();
  EXPECT_TRUE(waitUntilIdle());
  EXPECT_EQ(delegate->events.back(), "failure " + std::to_string(net::URLError::cancelled))
      << "no late finish";
}

TEST_F(WebViewTest, AnUntrustedCertificateFailsUnlessThePresentedTrustIsAccepted) {
  auto& untrusted = kelo.untrusted();
  untrusted.handle("GET", "/page", [](const RecordedRequest&) { return page("<p>Untrusted</p>"); });
  // The host name must lead to the second server's own port, which is known only once that server
  // exists.
  ASSERT_TRUE(net::NetworkRouting::shared().mapHost(localkelo::LocalKelo::kUntrustedHost, "127.0.0.1",
                                                    untrusted.port()));
  const auto address = urlFor(untrusted, "/page");

  webView->load(net::URLRequest(address));
  ASSERT_TRUE(settled());
  EXPECT_EQ(delegate->events.back(),
            "provisional failure " + std::to_string(net::URLError::serverCertificateUntrusted));
  // The connection is rejected during the trust check, so the server never sees an HTTP request.
  EXPECT_TRUE(untrusted.requests().empty());

  delegate->usesPresentedTrust = true;
  delegate->events.clear();
  webView->load(net::URLRequest(address));
  ASSERT_TRUE(settled());
  EXPECT_EQ(delegate->events,
            (std::vector<std::string>{"policy other " + address,
                                      "challenge untrusted.kelo.test NSURLAuthenticationMethodServerTrust",
                                      "finish"}));
  EXPECT_EQ(webView->pageText(), "Untrusted");
}

TEST_F(WebViewTest, FilesLoadOnlyWithinTheirReadAccess) {
  const auto folder = std::filesystem::path(device.path()) / "pages";
  std::filesystem::create_directories(folder);
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the view reads it.
  std::ofstream(folder / "doc.html") << "<p>From a file</p>";
  const auto file = URL::fileURL((folder / "doc.html").string());

  webView->loadFileURL(*file, *URL::fileURL(folder.string()));
  ASSERT_TRUE(settled());
  EXPECT_EQ(webView->pageText(), "From a file");

  // The file exists and was just readable; only the folder given as read access differs. That
  // separates a permission failure from the missing file below, which lies inside the permitted
  // folder.
  webView->loadFileURL(*file, *URL::fileURL((std::filesystem::path(device.path()) / "elsewhere").string()));
  ASSERT_TRUE(settled());
  EXPECT_EQ(delegate->events.back(),
            "provisional failure " + std::to_string(net::URLError::noPermissionsToReadFile));
  webView->loadFileURL(*URL::fileURL((folder / "missing.html").string()), *URL::fileURL(folder.string()));
  ASSERT_TRUE(settled());
  EXPECT_EQ(delegate->events.back(),
            "provisional failure " + std::to_string(net::URLError::fileDoesNotExist));
}

// A file that opens but whose read fails, as on a failing disk: the load fails as for a file that
// cannot be opened, and the next load reads it.
TEST_F(WebViewTest, AFileWhoseReadFailsFailsItsLoadAndTheNextLoadReadsIt) {
  const auto folder = std::filesystem::path(device.path()) / "pages";
  const auto document = folder / "doc.html";
  ASSERT_TRUE(keyvanttest::FailingReads::putAt(document));
  const auto file = URL::fileURL(document.string());

  webView->loadFileURL(*file, *URL::fileURL(folder.string()));
  ASSERT_TRUE(settled());
  EXPECT_EQ(delegate->events.back(),
            "provisional failure " + std::to_string(net::URLError::fileDoesNotExist));
  // Confirms that the failed load left the unreadable file in place, so the later success comes
  // from the write below.
  EXPECT_TRUE(keyvanttest::FailingReads::stillAt(document));

  ASSERT_TRUE(platform::AtomicFile::write(document, "<p>From a file</p>"));
  webView->loadFileURL(*file, *URL::fileURL(folder.string()));
  ASSERT_TRUE(settled());
  EXPECT_EQ(webView->pageText(), "From a file");
}

// What one script answered.
struct ScriptAnswer {
  // Kept apart from the two optionals so that a callback carrying neither value can be told from
  // no callback at all.
  bool answered = false;
  std::optional<web::WebView::ScriptResult> result;
  std::optional<platform::Error> error;
};

class WebViewScriptTest : public WebViewTest {
 protected:
  ScriptAnswer evaluate(const std::string& script) {
    // The callback shares ownership of the answer, so one that arrives after the pump has given up
    // still writes to live memory. In that case the caller gets a copy with answered false and a
    // test failure is recorded.
    auto answer = std::make_shared<ScriptAnswer>();
    webView->evaluateJavaScript(script, [answer](auto result, auto error) {
      answer->answered = true;
      answer->result = std::move(result);
      answer->error = std::move(error);
    });
    EXPECT_TRUE(pumpUntil([answer] { return answer->answered; }));
    return *answer;
  }
};

TEST_F(WebViewScriptTest, KnownScriptsAnswerAndOthersFail) {
  webView->loadHTMLString("<p>" + std::string(25, 'x') + "</p><p>short</p>", std::nullopt);
  ASSERT_TRUE(settled());
  EXPECT_EQ(evaluate("document.readyState").result, web::WebView::ScriptResult(std::string("complete")));
  // 80 points hold 10 characters: 3 lines, then 1.
  EXPECT_EQ(evaluate("document.body.scrollHeight").result,
            web::WebView::ScriptResult(4 * web::WebView::kLineHeight));
  // The set height replaces the measured one, and the script reports it as a floating-point
  // number, hence 123.0.
  webView->setContentHeightForTesting(123);
  EXPECT_EQ(evaluate("document.body.scrollHeight").result, web::WebView::ScriptResult(123.0));

  const auto other = evaluate("alert(1)");
  EXPECT_FALSE(other.result);
  ASSERT_TRUE(other.error);
  EXPECT_EQ(other.error->code, web::WebView::kJavaScriptExceptionOccurred);
  // A script is recorded even when it fails.
  EXPECT_EQ(webView->evaluatedScripts().back(), "alert(1)");
}

TEST_F(WebViewScriptTest, TheStyleScriptAddsItsLiteralToTheCurrentPageOrFails) {
  const std::string prefix = "var style = document.createElement('style'); style.innerHTML = ";
  const std::string suffix = "; document.head.appendChild(style);";
  // An empty style means the literal must be rejected with an error and add nothing.
  struct Case {
    std::string literal;
    std::optional<std::string> style;
  };
  const std::vector<Case> cases = {
      {"'p { color: red; }'", "p { color: red; }"},
      {R"("a\n\"b\"\\ \u00e9\u2028\ud83d\ude00")", "a\n\"b\"\\ \u00e9\u2028\U0001F600"},
      {"'two\nlines'", std::nullopt},
      {"'it's'", std::nullopt},
      {"'unterminated", std::nullopt},
      {R"("bad \x4")", std::nullopt},
  };
  webView->loadHTMLString("<p>page</p>", std::nullopt);
  ASSERT_TRUE(settled());
  for (const auto& [literal, style] : cases) {
    SCOPED_TRACE(literal);
    // Styles pile up on the page across the cases, so each case is judged by the change in count
    // and not by the total.
    const auto before = webView->injectedStyles().size();
    const auto answer = evaluate(prefix + literal + suffix);
    EXPECT_EQ(answer.error.has_value(), !style.has_value());
    if (style) {
      ASSERT_EQ(webView->injectedStyles().size(), before + 1);
      EXPECT_EQ(webView->injectedStyles().back(), *style);
    } else {
      EXPECT_EQ(webView->injectedStyles().size(), before);
    }
  }
  webView->loadHTMLString("<p>next page</p>", std::nullopt);
  ASSERT_TRUE(settled());
  EXPECT_TRUE(webView->injectedStyles().empty()) << "a style reaches only the page current when it ran";
}

}  // namespace
