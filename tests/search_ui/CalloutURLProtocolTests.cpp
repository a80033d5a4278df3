#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "localkelo/search/SearchService.h"
#include "platform/net/NetworkRouting.h"
#include "platform/net/URLError.h"
#include "platform/net/URLProtocol.h"
#include "platform/web/WebView.h"
#include "platform/web/WebViewProtocolBridge.h"
#include "search_client/KeloSearchClientKit.h"
#include "search_ui/Callouts/CalloutURLProtocol.h"
#include "search_ui/ImageAPIClient.h"
#include "search_ui/KOSAuthAdapter.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/Utils/URLValidator.h"
#include "tests/search_ui/ClimbingPathSpellings.h"
#include "tests/search_ui/KitStoreFixture.h"
#include "tests/support/LocalKeloFixture.h"

namespace searchkittest {
namespace {

namespace net = platform::net;
using searchkit::CalloutURLProtocol;

constexpr const char* kTrustedHost = "tribo.kelo.test";
constexpr const char* kImagePath = "/circlo/nativeapi/viewImage";
constexpr const char* kToken = "callout-token";

bool taken(const std::string& url) { return CalloutURLProtocol::canInitWithRequest(net::URLRequest(url)); }

std::string trustedImage(const std::string& query = "id=1") {
  return "https://" + std::string(kTrustedHost) + kImagePath + "?" + query;
}

// The trusted host leads to the local search server, which serves the images to the user's token.
class CalloutURLProtocolTest : public testsupport::LocalKeloFixture {
 protected:
  CalloutURLProtocolTest() {
    EXPECT_TRUE(net::NetworkRouting::shared().mapHost(kTrustedHost, "127.0.0.1", kelo.search().port()));
    reset();
    auto config = std::make_shared<searchkit::SearchKitConfig>();
    config->setAuthAdapter(std::make_shared<TokenAdapter>("1001", kToken));
    searchkit::KeloSearchKit::sharedInstance()->initialize(config,
                                                           searchkit::SearchKitBuildType::unspecified);
    kelo.searchService().setCalloutImage(kImagePath, {200, "image bytes", "image/jpeg", {}});
  }
  ~CalloutURLProtocolTest() override {
    waitUntilIdle();
    reset();
  }

  static void reset() {
    searchkit::KeloSearchKit::reset();
    searchclient::KeloSearchClientKit::reset();
    searchkit::URLValidator::reset();
    searchkit::ImageAPIClient::reset();
    CalloutURLProtocol::clearURLs();
    net::URLProtocol::unregisterClass<CalloutURLProtocol>();
    platform::web::WebViewProtocolBridge::reset();
  }
};

TEST_F(CalloutURLProtocolTest, TakesHttpsImagesOnTrustedHostsAtTheirPortUnderAnImagePath) {
  struct Case {
    std::string url;
    bool taken;
  };
  std::vector<Case> cases = {
      {"https://tribo.kelo.test/circlo/viewFile.do?f=1", true},
      {"https://docs.kelo.test/api/previewFile/7", true},
      {"https://tribo.kelo.test/viewFileApi.do?f=1", true},
      {"https://tribo.kelo.test/blogImageApi.do?i=2", true},
      {"https://tribo.kelo.test/ImageApi.do?i=3", true},
      {"https://contacts.kelo.test/nativeapi/userImage?u=4", true},
      {"https://circlo.kelo.test/circlo/nativeapi/viewImage?i=5", true},
      {"https://tribo.kelo.test/x/ImageDisplayForMobile/1", true},
      {"https://tribo.kelo.test/ImageSignatureForAPI/6", true},
      {"https://TRIBO.Kelo.Test/ImageApi.do?i=capital-host", true},
      // As the callouts' bodies write them, escapes in the query.
      {"https://circlo.kelo.test/circlo/viewFileApi.do?fileId=51&scopeID=52", true},
      {"https://tribo.kelo.test/mail/ImageDisplayForMobile?id=1&n=a%20b%3B", true},
      {"https://tribo.kelo.test/imageapi.do?i=lower-case-marker", false},
      {"https://tribo.kelo.test/IMAGEDISPLAYFORMOBILE", false},
      {"https://tribo.kelo.test/images/plain.png", false},
      {"https://search.kelo.test/ImageApi.do?i=untrusted-host", false},
      {"https://tribo.kelo.test.evil.test/ImageApi.do", false},
      {"http://tribo.kelo.test/ImageApi.do?i=clear-text", false},
      // The host's default port only, as the accounts servers are checked.
      {"https://tribo.kelo.test:443/ImageApi.do?i=default-port-written", true},
      {"https://tribo.kelo.test:8443/ImageApi.do?i=other-port", false},
      {"https://tribo.kelo.test:80/ImageApi.do?i=plain-port", false},
      // A marker counts in the path only.
      {"https://tribo.kelo.test/api/export?ImageDisplayForMobile=1", false},
      {"https://tribo.kelo.test/account/token?next=/viewFile.do", false},
      {"https://tribo.kelo.test/account/token#/ImageApi.do", false},
      // A marker counts as whole segments of the path that is sent.
      {"https://tribo.kelo.test/account/deleteImageDisplayForMobile", false},
      {"https://tribo.kelo.test/previewFiles/7", false},
      {"https://tribo.kelo.test/circlo/nativeapi/viewImage/../../../api/v1/widgetdata", false},
      {"https://tribo.kelo.test/circlo/nativeapi/viewImage/.%2E/%2e./%2E%2e/api/v1/widgetdata", false},
      {"https://tribo.kelo.test/ImageApi.do/%2F/api/v1/widgetdata", false},
      // At the root or under one context segment, as the callouts build them; deeper, a marker only
      // ends a foreign path.
      {"https://tribo.kelo.test/files/7/delete/viewFile.do", false},
      {"https://tribo.kelo.test/api/v1/widgetdata/ImageApi.do", false},
      // User information is another party's credential or hides the real host.
      {"https://user:secret@tribo.kelo.test/ImageApi.do?i=user-info", false},
      {"https://tribo.kelo.test@evil.test/ImageApi.do?i=host-after-user-info", false},
      {"", false},
      {"not a url", false},
  };
  // Spellings of a step up that a server on the way reads as one: only a plain path is checked.
  for (const auto& spelling : kClimbingSpellings) {
    cases.push_back({climbingAddress("https://tribo.kelo.test/circlo/nativeapi/viewImage", spelling), false});
    cases.push_back({climbingAddress("https://tribo.kelo.test/ImageApi.do", spelling), false});
  }
  for (const auto& [url, expected] : cases) {
    EXPECT_EQ(taken(url), expected) << url;
  }
  EXPECT_FALSE(taken("https://tribo.kelo.test/ImageApi.do?i=3")) << "taken once until cleared";
  EXPECT_EQ(CalloutURLProtocol::canonicalRequestForRequest(net::URLRequest(trustedImage())).url(),
            trustedImage());
}

TEST_F(CalloutURLProtocolTest, OfThreadsAskingForOneImageExactlyOneTakesIt) {
  constexpr int kThreads = 8;
  std::atomic<int> takers = 0;
  std::atomic<int> ready = 0;
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&] {
      ++ready;
      while (ready < kThreads) std::this_thread::yield();
      if (taken(trustedImage("race"))) ++takers;
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(takers, 1);
  CalloutURLProtocol::clearURLs();
  EXPECT_TRUE(taken(trustedImage("race")));
}

// Loads a page with the image in a web view of the kit and waits for its end.
class CalloutImagePage : public platform::web::WebNavigationDelegate {
 public:
  void didFinish(platform::web::WebView&, const platform::web::WebNavigation&) override { finished = true; }
  bool finished = false;
};

TEST_F(CalloutURLProtocolTest, AWebViewsImageIsServedWithTheTokenOnceUntilCleared) {
  const auto load = [this] {
    auto webView = std::make_shared<platform::web::WebView>();
    auto page = std::make_shared<CalloutImagePage>();
    webView->setNavigationDelegate(page);
    webView->loadHTMLString("<p>Body</p><img src=\"" + trustedImage() + "\">", std::nullopt);
    EXPECT_TRUE(pumpUntil([&] { return page->finished; }));
    return webView->loadedImages();
  };

  const auto first = load();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_FALSE(first[0].error);
  EXPECT_EQ(first[0].byteCount, std::string("image bytes").size());
  EXPECT_EQ(kelo.searchService().calloutImageAuthorizations(),
            (std::vector<std::string>{"Kelo-oauthtoken " + std::string(kToken)}))
      << "the protocol's own fetch passed untaken";

  const auto second = load();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].statusCode, 401) << "untaken, the web view asks without the token";

  CalloutURLProtocol::clearURLs();
  const auto third = load();
  ASSERT_EQ(third.size(), 1u);
  EXPECT_EQ(third[0].statusCode, 200);
  EXPECT_EQ(kelo.searchService().calloutImageAuthorizations(),
            (std::vector<std::string>{"Kelo-oauthtoken " + std::string(kToken), "",
                                      "Kelo-oauthtoken " + std::string(kToken)}));
}

// What the protocol told its client, in order.
class RecordingClient : public net::URLProtocolClient {
 public:
  void didReceiveResponse(const net::HTTPURLResponse& response, net::URLCacheStoragePolicy policy) override {
    record("response " + response.mimeType().value_or("-") + " " +
           std::to_string(response.expectedContentLength()) +
           (policy == net::URLCacheStoragePolicy::notAllowed ? " not cached" : " cached"));
  }
  void didLoadData(const platform::Data& data) override { record("data " + platform::stringFromData(data)); }
  void didFinishLoading() override { record("finish"); }
  void didFailWithError(const platform::Error& error) override {
    record("failure " + std::to_string(error.code));
  }

  std::vector<std::string> events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }

 private:
  void record(std::string event) {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
  }
  mutable std::mutex mutex_;
  std::vector<std::string> events_;
};

TEST_F(CalloutURLProtocolTest, ReportsTheImageAsPNGAndNothingAfterItStopped) {
  auto client = std::make_shared<RecordingClient>();
  {
    CalloutURLProtocol protocol(net::URLRequest(trustedImage("whole")), client);
    protocol.startLoading();
  }
  ASSERT_TRUE(pumpUntil([&] { return client->events().size() == 3; }));
  EXPECT_EQ(client->events(),
            (std::vector<std::string>{"response image/png -1 not cached", "data image bytes", "finish"}));

  // The server holds the image until the loading has been stopped.
  std::mutex mutex;
  std::condition_variable changed;
  bool arrived = false;
  bool released = false;
  kelo.search().handle("GET", "/ImageApi.do", [&](const localkelo::RecordedRequest&) {
    std::unique_lock lock(mutex);
    arrived = true;
    changed.notify_all();
    changed.wait_for(lock, std::chrono::seconds(10), [&] { return released; });
    return localkelo::Response{200, "late bytes", "image/png", {}};
  });
  auto stopped = std::make_shared<RecordingClient>();
  auto protocol = std::make_shared<CalloutURLProtocol>(
      net::URLRequest("https://" + std::string(kTrustedHost) + "/ImageApi.do?i=late"), stopped);
  protocol->startLoading();
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return arrived; }));
  }
  protocol->stopLoading();
  protocol.reset();
  {
    std::lock_guard lock(mutex);
    released = true;
  }
  changed.notify_all();
  EXPECT_TRUE(waitUntilIdle());
  EXPECT_EQ(stopped->events(), (std::vector<std::string>{"response image/png -1 not cached", "finish"}))
      << "the late image is dropped";
}

TEST_F(CalloutURLProtocolTest, AFailedImageReachesTheClientAsItsError) {
  auto client = std::make_shared<RecordingClient>();
  CalloutURLProtocol protocol(
      net::URLRequest("https://" + std::string(kTrustedHost) + "/viewFile.do?missing"), client);
  protocol.startLoading();
  ASSERT_TRUE(pumpUntil([&] { return client->events().size() == 2; }));
  EXPECT_EQ(client->events().back(), "failure " + std::to_string(searchkit::ImageAPIClient::kErrorCode));
}

}  // namespace
}  // namespace searchkittest
