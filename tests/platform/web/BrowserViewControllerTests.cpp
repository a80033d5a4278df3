/*
 * Drives the in-app browser against a local accounts server and watches it from two sides: its own
 * delegate, which notes redirects, the end of the first load and the Done button, and the
 * application delegate, which notes addresses handed to the app. A test registers its handlers
 * first, since show() starts the load and returns after it has settled. The recorders keep plain
 * strings, so one comparison covers both what happened and in what order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "localkelo/LocalKelo.h"
#include "platform/foundation/URL.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Environment.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/web/BrowserViewController.h"
#include "tests/support/LocalKeloFixture.h"

namespace ui = platform::ui;
using localkelo::RecordedRequest;
using localkelo::Response;
using platform::URL;
using platform::web::BrowserViewController;

namespace {

// Builds an HTML reply. The Location header is set only when a location is given, so a 200 passes
// nullopt and carries no headers of its own.
Response answer(int status, std::optional<std::string> location, std::string body = "") {
  Response response;
  response.status = status;
  response.body = std::move(body);
  response.contentType = "text/html";
  if (location) response.headers = {{"Location", *location}};
  return response;
}

class RecordingBrowserDelegate : public platform::web::BrowserViewControllerDelegate {
 public:
  void browserViewControllerDidFinish(BrowserViewController&) override { events.push_back("finish"); }
  void browserViewControllerInitialLoadDidRedirectTo(BrowserViewController&, const URL& url) override {
    events.push_back("redirect " + url.absoluteString());
  }
  void browserViewControllerDidCompleteInitialLoad(BrowserViewController&, bool success) override {
    events.push_back(success ? "loaded" : "failed");
  }

  std::vector<std::string> events;
};

class OpenURLRecorder : public ui::ApplicationDelegate {
 public:
  bool openURL(ui::Application&, const URL& url, const nlohmann::json& options) override {
    // The sender is appended to the address, with "?" standing in when the options lack that key,
    // so a missing source shows up as a failed comparison.
    opened.push_back(url.absoluteString() + " from " +
                     options.value(ui::Application::kOpenURLOptionsSourceApplicationKey, std::string("?")));
    return true;
  }

  std::vector<std::string> opened;
};

class DeviceBrowserViewController : public testsupport::LocalKeloFixture {
 protected:
  // Members are initialised before this body runs, so app already exists although it is declared
  // further down. The reset comes before the delegate is set, so that the recorder is installed on
  // the fresh environment.
  DeviceBrowserViewController() {
    ui::Environment::reset();
    ui::Application::shared().setDelegate(app);
  }
  ~DeviceBrowserViewController() override { ui::Environment::reset(); }

  // Shows the browser as the key window's screen and waits for its first load to settle.
  std::shared_ptr<BrowserViewController> show(const std::string& path) {
    auto browser = std::make_shared<BrowserViewController>(*URL::make(urlFor(kelo.accounts(), path)));
    browser->setDelegate(delegate);
    window->setRootViewController(browser);
    window->makeKeyAndVisible();
    // A first load can end in two ways: with a page, which may be one that holds an error, or with
    // an address opened by the app, which leaves no page. Waiting for the page alone would miss
    // the second.
    pumpUntil([&] { return browser->shownPage().has_value() || !app->opened.empty(); });
    // Runs what is still queued on the main thread, so that delegate calls are in before a test
    // compares events.
    drainMain();
    return browser;
  }

  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
  std::shared_ptr<RecordingBrowserDelegate> delegate = std::make_shared<RecordingBrowserDelegate>();
  std::shared_ptr<OpenURLRecorder> app = std::make_shared<OpenURLRecorder>();
};

TEST_F(DeviceBrowserViewController, ReportsEachRedirectOfTheFirstLoadAndThenThePage) {
  kelo.accounts().handle("GET", "/auth", [](const RecordedRequest&) { return answer(302, "/signin"); });
  // A relative location, resolved against the page that sent it: "form?x=1" from /signin becomes
  // /form?x=1. The handler below is registered for the path without the query.
  kelo.accounts().handle("GET", "/signin", [](const RecordedRequest&) { return answer(303, "form?x=1"); });
  kelo.accounts().handle("GET", "/form",
                         [](const RecordedRequest&) { return answer(200, std::nullopt, "<form/>"); });

  const auto browser = show("/auth");

  EXPECT_EQ(delegate->events,
            (std::vector<std::string>{"redirect " + urlFor(kelo.accounts(), "/signin"),
                                      "redirect " + urlFor(kelo.accounts(), "/form?x=1"), "loaded"}));
  ASSERT_TRUE(browser->shownPage());
  EXPECT_EQ(browser->shownPage()->body, "<form/>");
  EXPECT_EQ(kelo.accounts().requests().size(), 3U);
}

TEST_F(DeviceBrowserViewController, ARedirectToTheAppsSchemeOpensTheAppFromTheBrowser) {
  // Without this the app would not take the address, and the load would fail as it does for the
  // unknown scheme in the next test.
  ui::Application::shared().installURLScheme("kkvmdm");
  kelo.accounts().handle("GET", "/auth", [](const RecordedRequest&) {
    return answer(302, "kkvmdm://oauthredirect?access_token=t&location=us");
  });

  const auto browser = show("/auth");

  // The address arrives with its query unchanged, and the browser names itself as the source.
  EXPECT_EQ(app->opened, (std::vector<std::string>{"kkvmdm://oauthredirect?access_token=t&location=us from " +
                                                   std::string(BrowserViewController::kSourceApplication)}));
  EXPECT_FALSE(browser->shownPage());
}

TEST_F(DeviceBrowserViewController, AnAddressNoAppOpensFailsTheFirstLoad) {
  kelo.accounts().handle("GET", "/auth", [](const RecordedRequest&) { return answer(302, "unknown://x"); });

  const auto browser = show("/auth");

  EXPECT_EQ(delegate->events, std::vector<std::string>{"failed"});
  EXPECT_TRUE(app->opened.empty());
  // A failed load still yields a page, one that carries the error; this is what ends the wait in
  // show().
  ASSERT_TRUE(browser->shownPage());
  EXPECT_TRUE(browser->shownPage()->error);
}

TEST_F(DeviceBrowserViewController, DoneTellsTheDelegateAndLaterPagesDoNotRepeatTheFirstLoad) {
  kelo.accounts().handle("GET", "/auth",
                         [](const RecordedRequest&) { return answer(200, std::nullopt, "page"); });
  const auto browser = show("/auth");

  browser->tapDone();
  // Appearing a second time must not start the load again: the server still counts one request,
  // and "loaded" stays in the events once.
  browser->viewDidAppear(false);
  drainMain();

  EXPECT_EQ(delegate->events, (std::vector<std::string>{"loaded", "finish"}));
  EXPECT_EQ(kelo.accounts().requests().size(), 1U) << "appearing again loaded the page again";
}

}  // namespace
