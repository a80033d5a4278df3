/*
 * Runs the help article screen against a local server and checks what it shows, what it requests
 * and how it fails and retries. The row's fields choose the way in: an article id goes through a
 * CalloutVCData loader whose outcome reaches the screen by notification, a row without an id is
 * loaded by its address, and a row with no supported page gets fixed HTML. Tests open a screen,
 * let it settle, then compare one snapshot of it and the list of requests served. The last fixture
 * needs no pages and checks how the screen is made from its storyboard.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "localkelo/search/SearchService.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/URL.h"
#include "platform/net/NetworkRouting.h"
#include "platform/ui/Application.h"
#include "platform/ui/StoryboardRegistry.h"
#include "search_client/Model/Search/MetaData/HelpPageResultsMetaData.h"
#include "search_client/Model/Search/Results/HelpPagesResult.h"
#include "search_ui/Callouts/CalloutNotificationNames.h"
#include "search_ui/Callouts/CalloutVCData.h"
#include "search_ui/Callouts/HelpPagesCalloutVC.h"
#include "search_ui/SearchResults/SearchResultsErrorMessage.h"
#include "search_ui/Views/KOSActivityIndicatorView.h"
#include "tests/search_ui/KitStoreFixture.h"
#include "tests/search_ui/SearchKitFixture.h"

namespace searchkittest {
namespace {

using json = nlohmann::json;
using localkelo::LocalKelo;
using searchkit::CalloutNotificationNames;
using searchkit::CalloutVCData;
using searchkit::HelpPagesCalloutVC;
using ArticleRow = std::shared_ptr<searchkit::HelpPagesResultViewModel>;
namespace web = platform::web;

// Compared character for character with the screen's own page, so the line breaks and runs of
// spaces inside it count.
constexpr const char* kNoPreviewPage =
    "<html>\n  <body style=\"height: 100%;\n  width: 100%;\">\n    <div style=\"align-items: center;\n  "
    "display: "
    "flex;\n  justify-content: center;\n  height: 100%;\n  width: 100%; font-size: 300%\">\n      <div "
    "class=\"content\">\n   Preview not available   \n      </div>\n    </div>\n  </body> \n</html>";
constexpr const char* kArticlePath = "/articles/setup";

localkelo::Response helpPage(std::string html) { return {200, std::move(html), "text/html", {}}; }

// An article callout's answer with this body, or a failure status.
localkelo::Response answer(const std::string& html) {
  // The page travels as a JSON string, and dump() escapes any quotes in the HTML.
  return {200, json{{"answer", html}}.dump(), "application/json", {}};
}
localkelo::Response failure(int status) { return {status, "{}", "application/json", {}}; }

// A row of the help site on `domain`: the fields decide the entry kind (an article id, no preview).
ArticleRow helpRow(const json& fields, const std::string& domain = LocalKelo::kHelpSiteHost) {
  json item = {{"path", kArticlePath}, {"service_name", "website"}, {"title", "Setup"}};
  // The given fields win over the defaults: {"path", "/bad path"} replaces the usual path, while
  // {"article_id", "kb7"} is added beside it.
  item.update(fields);
  return std::make_shared<searchkit::HelpPagesResultViewModel>(
      std::get<std::shared_ptr<searchclient::HelpPagesResult>>(
          searchclient::HelpPagesResult::fromDictionary(item)),
      searchclient::HelpPageResultsMetaData::fromDictionary({{"oD", domain}}));
}

// What the screen shows.
struct ArticleScreen {
  std::string text;
  // "unKnown", "noInterNet" or empty.
  std::string error;
  bool webViewHidden = false;
  bool spinning = false;
  // Comparing whole snapshots checks text, error, visibility and spinner together, so a case can't
  // pass with one of them overlooked.
  bool operator==(const ArticleScreen&) const = default;
};

// GoogleTest prints a failed comparison through this operator, which it finds because it stands in
// the type's own namespace.
std::ostream& operator<<(std::ostream& out, const ArticleScreen& shown) {
  return out << "text '" << shown.text << "' error '" << shown.error << "' hidden " << shown.webViewHidden
             << " spinning " << shown.spinning;
}

// The help-site pages and article answers on the local search server, for account 1001's kit.
class HelpArticleCalloutTest : public KitStoreFixture {
 protected:
  HelpArticleCalloutTest() {
    kelo.search().handle("GET", kArticlePath,
                         [](const localkelo::RecordedRequest&) { return helpPage("<h1>Setup guide</h1>"); });
    kelo.search().handle("GET", "/",
                         [](const localkelo::RecordedRequest&) { return helpPage("<p>Help home</p>"); });
    // Forgets whatever was requested while the fixture was being set up, so served() lists only
    // the test's own traffic.
    kelo.search().clearRequests();
  }
  // A link opened outside, and the scheme installed for it, are the application's, not the test's.
  ~HelpArticleCalloutTest() override { platform::ui::Application::shared().reset(); }

  // As the results list opens it: a loader for a row with an article id, then the view loads.
  static std::shared_ptr<HelpPagesCalloutVC> open(const ArticleRow& row,
                                                  std::shared_ptr<CalloutVCData> loader = nullptr) {
    auto screen = HelpPagesCalloutVC::vcInstanceFromStoryboard();
    screen->helpPageResultItem = row;
    screen->calloutVCData = std::move(loader);
    // Comes last because loading the view starts the work, which needs the row and the loader in
    // place.
    screen->loadViewIfNeeded();
    return screen;
  }
  static std::shared_ptr<CalloutVCData> loaderFor(const ArticleRow& row) {
    // The request starts as soon as the loader is made, with or without a screen. The loader's
    // address also serves as the sender of its notifications, by which a screen knows its own.
    return CalloutVCData::make({0, 2}, nullptr, "website", row);
  }
  // The front-most error view.
  static std::string errorShown(HelpPagesCalloutVC& screen) {
    const auto& views = screen.view()->subviews();
    // Later subviews lie over earlier ones, so the search runs from the back of the list and stops
    // at the error view the user would see.
    for (auto view = views.rbegin(); view != views.rend(); ++view) {
      if (*view == screen.unKnownError()) return "unKnown";
      if (*view == screen.noInterNetError()) return "noInterNet";
    }
    return "";
  }
  static ArticleScreen shown(HelpPagesCalloutVC& screen) {
    return {screen.calloutWebView->pageText(), errorShown(screen), screen.calloutWebView->isHidden(),
            screen.activityIndicator->isAnimating()};
  }
  // Until the page or an error view shows, and what that set off has ended.
  bool settle(HelpPagesCalloutVC& screen) {
    const auto& webView = *screen.calloutWebView;
    // A visible, idle web view is not enough, since it may still be empty: there must also be page
    // text or an error view. A failed load ends with no text, so the error is what settles it.
    const bool settled = pumpUntil([&] {
      return !webView.isHidden() && !webView.isLoading() &&
             (!webView.pageText().empty() || !errorShown(screen).empty());
    });
    // Waiting stands on the left of && so that it happens even when pumping gave up, and no work
    // is left to run into the next step.
    return waitUntilIdle() && settled;
  }
  // The error view over the visible web view, then its retry: loading again, then `afterRetry`.
  void failsThenRetries(HelpPagesCalloutVC& screen, const ArticleScreen& afterRetry) {
    // A fatal assertion here leaves only this helper, not the test that called it.
    ASSERT_TRUE(settle(screen));
    EXPECT_EQ(shown(screen), (ArticleScreen{"", "unKnown", false, false}));
    // The screen is shown in no window here: its retry is pressed directly.
    screen.unKnownError()->retryButton->handleTap();
    // Read straight after the tap, before anything is pumped, to catch the loading state: the
    // error is gone and the spinner runs. Unlike on first opening, the web view stays visible.
    EXPECT_EQ(shown(screen), (ArticleScreen{"", "", false, true}));
    ASSERT_TRUE(settle(screen));
    EXPECT_EQ(shown(screen), afterRetry);
  }
  // "path?query" of each help-site page and "aId" of each article callout the server got, in order.
  std::vector<std::string> served() {
    std::vector<std::string> requests;
    for (const auto& request : kelo.search().requests()) {
      // Pages keep their "?" even with an empty query, which is why the root appears as "/?". A
      // callout without an "aId" would show up as "callout -".
      requests.push_back(request.path == localkelo::SearchService::kCalloutPath
                             ? "callout " + request.queryItem("aId").value_or("-")
                             : request.path + "?" + request.query);
    }
    return requests;
  }
};

TEST_F(HelpArticleCalloutTest, EachEntryKindShowsItsPage) {
  kelo.searchService().setCalloutReply("website", {"kb7"}, answer("<p>Reset your password</p>"));
  // A successful answer with an empty page must lead to the no-preview page, not to an error view.
  kelo.searchService().setCalloutReply("website", {"kb8"}, answer(""));
  // Makes sure of the ground for the "no URL" case: the space must keep this address from parsing,
  // or the fallback to the help site's root would never be reached.
  ASSERT_FALSE(platform::URL::make(std::string("https://help.kelo.test/bad path?kgs=1")));
  struct Case {
    std::string name;
    json fields;
    std::string text;
    std::vector<std::string> served;
    // The address the web view was asked to load, none for HTML.
    std::string requested;
  };
  // An empty article id counts as none, so that row goes by its address. The "neither" row has no
  // supported page and must cause no request at all.
  const std::vector<Case> cases = {
      {"article id", {{"article_id", "kb7"}}, "Reset your password", {"callout kb7"}, ""},
      {"empty article", {{"article_id", "kb8"}}, "Preview not available", {"callout kb8"}, ""},
      {"by address",
       json::object(),
       "Setup guide",
       {"/articles/setup?kgs=1"},
       "https://help.kelo.test/articles/setup?kgs=1"},
      {"empty id text, by address",
       {{"article_id", ""}},
       "Setup guide",
       {"/articles/setup?kgs=1"},
       "https://help.kelo.test/articles/setup?kgs=1"},
      {"address that is no URL",
       {{"path", "/bad path"}},
       "Help home",
       {"/?"},
       HelpPagesCalloutVC::kHelpSiteRoot},
      {"neither", {{"callout_supported_page", "0"}}, "Preview not available", {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kelo.search().clearRequests();
    const auto row = helpRow(c.fields);
    const auto id = row->getArticleID();
    // Only a row with a non-empty id gets a loader. Without one the screen has to decide from the
    // row itself.
    const auto screen = open(row, id && !id->empty() ? loaderFor(row) : nullptr);
    // Checked before the loop is pumped, while the load can't yet have finished.
    EXPECT_TRUE(screen->calloutWebView->isHidden()) << "hidden while loading";
    EXPECT_TRUE(screen->activityIndicator->isAnimating());
    ASSERT_TRUE(settle(*screen));
    EXPECT_EQ(shown(*screen), (ArticleScreen{c.text, "", false, false}));
    EXPECT_EQ(served(), c.served);
    // The web view records a decision for each load, fixed HTML included, so the first one holds
    // the request the screen opened with. The check for an empty list guards front().
    const auto& decisions = screen->calloutWebView->policyDecisions();
    ASSERT_FALSE(decisions.empty());
    const auto& request = decisions.front().first.request;
    // Going back and forth by swipe is allowed only for pages loaded by address; fixed HTML and
    // article answers leave it off.
    EXPECT_EQ(screen->calloutWebView->allowsBackForwardNavigationGestures(), !c.requested.empty());
    if (c.requested.empty()) continue;
    EXPECT_EQ(request.url(), c.requested);
    EXPECT_EQ(request.cachePolicy(), platform::net::URLRequestCachePolicy::useProtocolCachePolicy);
    EXPECT_EQ(request.timeoutInterval(), std::chrono::seconds(60));
  }
}

TEST_F(HelpArticleCalloutTest, AFailedArticleShowsTheErrorViewAndItsRetryAsksAgain) {
  // This failure is used up by the first request, so the retry meets the "kb7" answer set below.
  kelo.searchService().setNextCalloutReply(failure(503));
  kelo.searchService().setCalloutReply("website", {"kb7"}, answer("<p>Back again</p>"));
  const auto row = helpRow({{"article_id", "kb7"}});
  // The screen is a temporary that lives until the end of this statement, so it outlasts the whole
  // retry.
  failsThenRetries(*open(row, loaderFor(row)), {"Back again", "", false, false});
  EXPECT_EQ(served(), (std::vector<std::string>{"callout kb7", "callout kb7"}));
}

// The page's certificate chains to an authority the device does not trust: refused before any request,
// which fails the load before it starts; a retry without a loader loads the page again.
TEST_F(HelpArticleCalloutTest, APageOnAnUntrustedServerShowsTheErrorViewAndItsRetryLoadsAgain) {
  auto& untrusted = kelo.untrusted();
  // The page is really there to be served, so if the connection were accepted its text would show
  // up in the snapshot.
  untrusted.handle("GET", kArticlePath,
                   [](const localkelo::RecordedRequest&) { return helpPage("<p>Spoofed</p>"); });
  // The host name must lead to the running server, so that the load fails over the certificate and
  // not for want of a connection.
  ASSERT_TRUE(platform::net::NetworkRouting::shared().mapHost(LocalKelo::kUntrustedHost, "127.0.0.1",
                                                              untrusted.port()));
  const auto screen = open(helpRow(json::object(), LocalKelo::kUntrustedHost));
  failsThenRetries(*screen, {"", "unKnown", false, false});
  // One decision for the first load and one for the retry. Both loads end alike on screen, so this
  // count is what proves the second took place.
  EXPECT_EQ(screen->calloutWebView->policyDecisions().size(), 2u) << "the retry loaded the page again";
  EXPECT_TRUE(untrusted.requests().empty());
}

// Each screen hears its own loader only; "noInterNetError" from anyone, on any thread.
TEST_F(HelpArticleCalloutTest, ScreensHearTheirOwnLoaderAndAnyNoInternetPost) {
  // Gives the three screens different states to start from: a page, an error, and a page without
  // any loader.
  kelo.searchService().setCalloutReply("website", {"kb1"}, answer("<p>First</p>"));
  kelo.searchService().setCalloutReply("website", {"kb2"}, failure(500));
  const auto firstRow = helpRow({{"article_id", "kb1"}});
  const auto secondRow = helpRow({{"article_id", "kb2"}});
  const auto first = open(firstRow, loaderFor(firstRow));
  const auto second = open(secondRow, loaderFor(secondRow));
  const auto byAddress = open(helpRow(json::object()));
  for (const auto& screen : {first, second, byAddress}) ASSERT_TRUE(settle(*screen));
  EXPECT_EQ(shown(*first), (ArticleScreen{"First", "", false, false}));
  EXPECT_EQ(shown(*second), (ArticleScreen{"", "unKnown", false, false}));
  EXPECT_EQ(shown(*byAddress), (ArticleScreen{"Setup guide", "", false, false}));

  auto& center = platform::NotificationCenter::defaultCenter();
  center.post(CalloutNotificationNames::unknownError, first->calloutVCData.get());
  // A screen without a loader also holds null, so it must not take a post with no sender for one
  // from its own loader.
  center.post(CalloutNotificationNames::unknownError, nullptr);
  // A success from the first loader must not clear the error on the second screen.
  center.post(CalloutNotificationNames::reloadCalloutVC, first->calloutVCData.get());
  ASSERT_TRUE(waitUntilIdle());
  EXPECT_EQ(errorShown(*second), "unKnown") << "another loader's answer leaves it as it was";
  EXPECT_EQ(errorShown(*byAddress), "") << "without a loader it hears no loader";

  // The sender is an object that is no screen's loader, and the post comes from another thread.
  // join() makes sure it was posted before the wait below begins.
  std::thread([&center] { center.post(CalloutNotificationNames::noInterNetError, &center); }).join();
  ASSERT_TRUE(waitUntilIdle());
  for (const auto& screen : {first, second, byAddress}) EXPECT_EQ(errorShown(*screen), "noInterNet");
}

TEST_F(HelpArticleCalloutTest, AScreenMadeAfterItsLoaderAnsweredShowsTheAnswer) {
  kelo.searchService().setCalloutReply("website", {"kb1"}, answer("<p>Early</p>"));
  kelo.searchService().setCalloutReply("website", {"kb2"}, failure(500));
  const std::vector<std::pair<std::string, ArticleScreen>> cases = {{"kb1", {"Early", "", false, false}},
                                                                    {"kb2", {"", "unKnown", false, false}}};
  for (const auto& [id, expected] : cases) {
    SCOPED_TRACE(id);
    const auto row = helpRow({{"article_id", id}});
    const auto loader = loaderFor(row);
    // The outcome arrives while no screen exists to hear its notification, so the screen opened
    // next has to ask the loader for it.
    ASSERT_TRUE(pumpUntil([&] { return loader->lastOutcome() != CalloutVCData::Outcome::none; }));
    const auto screen = open(row, loader);
    ASSERT_TRUE(settle(*screen));
    EXPECT_EQ(shown(*screen), expected);
  }
}

TEST_F(HelpArticleCalloutTest, ALinkTappedInTheArticleLeavesThePageAndOpensOutsideWhenItCan) {
  auto& application = platform::ui::Application::shared();
  // A "mailto" link can be opened only once its scheme is installed; "nobody-handles" is left out
  // on purpose.
  application.installURLScheme("mailto");
  kelo.searchService().setCalloutReply("website", {"kb7"}, answer("<p>Read on</p>"));
  const auto row = helpRow({{"article_id", "kb7"}});
  const auto screen = open(row, loaderFor(row));
  ASSERT_TRUE(settle(*screen));
  struct Case {
    std::string link;
    bool opened;
  };
  for (const auto& [link, opened] : std::vector<Case>{{"https://kelo.test/elsewhere", true},
                                                      {"mailto:help@kelo.test", true},
                                                      {"nobody-handles:this", false}}) {
    SCOPED_TRACE(link);
    // The application and the screen serve all three links, so each turn counts from where the
    // last one ended.
    const auto before = application.openedURLs().size();
    // A reference, so the wait below sees the list grow; the size is copied first to have
    // something to compare with.
    const auto& decisions = screen->calloutWebView->policyDecisions();
    const auto decided = decisions.size();
    screen->calloutWebView->activateLink(*platform::URL::make(link));
    ASSERT_TRUE(pumpUntil([&] { return decisions.size() > decided; }));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(decisions.back().first.navigationType, web::WebNavigationType::linkActivated);
    // The web view never follows the link itself, even when nothing can open it, so the article
    // stays on the page in all three cases.
    EXPECT_EQ(decisions.back().second, web::WebNavigationActionPolicy::cancel);
    EXPECT_EQ(application.openedURLs().size(), before + (opened ? 1 : 0));
    // Without an opening, the last entry would still be the link of an earlier turn.
    if (opened) {
      EXPECT_EQ(application.openedURLs().back().absoluteString(), link);
    }
    EXPECT_EQ(screen->calloutWebView->pageText(), "Read on");
  }
}

class HelpArticleCalloutSceneTest : public SearchKitFixture {
 protected:
  // The registry is shared by the process and this test replaces its scenes, so it is reset for
  // the tests that follow.
  ~HelpArticleCalloutSceneTest() override { platform::ui::StoryboardRegistry::shared().reset(); }
};

TEST_F(HelpArticleCalloutSceneTest, ItsOwnSceneMakesTheScreenWithTheNoPreviewPage) {
  const auto screen = HelpPagesCalloutVC::vcInstanceFromStoryboard();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->noPreviewHtmlCode(), kNoPreviewPage);

  auto& registry = platform::ui::StoryboardRegistry::shared();
  registry.reset();
  // Puts a plain view controller in the place of the storyboard's initial scene. The screen's
  // maker must then return null rather than an object of the wrong class.
  registry.registerScene(HelpPagesCalloutVC::kStoryboardName, "Other", [](const platform::ui::Storyboard&) {
    return std::make_shared<platform::ui::ViewController>();
  });
  registry.setInitialScene(HelpPagesCalloutVC::kStoryboardName, "Other");
  EXPECT_FALSE(HelpPagesCalloutVC::vcInstanceFromStoryboard());
}

}  // namespace
}  // namespace searchkittest
