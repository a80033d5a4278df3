#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "localkelo/search/SearchService.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/net/NetworkRouting.h"
#include "platform/net/URLSession.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "search_client/KeloSearchClientKit.h"
#include "search_ui/Config/SearchKitURLConfig.h"
#include "search_ui/HistorySuggestion.h"
#include "search_ui/ImageAPIClient.h"
#include "search_ui/KOSAuthAdapter.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/Suggestions/HistorySuggestionTableViewCell.h"
#include "search_ui/Utils/ImageViewExtensions.h"
#include "search_ui/Utils/URLCache.h"
#include "search_ui/Utils/URLValidator.h"
#include "search_ui/Views/KSLabel.h"
#include "tests/search_ui/ClimbingPathSpellings.h"
#include "tests/support/LocalKeloFixture.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using searchkit::ImageAPIClient;

// Answers at once, or keeps the questions until the test releases them.
class FixedTokenAdapter : public searchkit::KOSAuthAdapter {
 public:
  void getOAuthToken(TokenCompletion completion) override {
    if (hold) return held.push_back(std::move(completion));
    completion(token, std::nullopt);
  }
  void release() {
    for (auto& completion : std::exchange(held, {})) completion(token, std::nullopt);
  }
  std::optional<std::string> token = "photo-token";
  bool hold = false;
  std::vector<TokenCompletion> held;
};

std::string bundleText(const std::string& name) {
  const auto data = ui::Image::named(name, searchkit::KeloSearchKit::frameworkBundle())->data();
  return std::string(data.begin(), data.end());
}

localkelo::Response photoReply(int status, std::string body, std::string contentType = "image/png") {
  return {.status = status, .body = std::move(body), .contentType = std::move(contentType), .headers = {}};
}

// What one call handed its completion, and how often.
struct ImageAnswer {
  std::mutex mutex;
  int calls = 0;
  std::optional<std::string> data;
  std::shared_ptr<const ui::Image> image;
  std::optional<platform::Error> error;
  bool onSharedSessionQueue = false;
};

// The contacts host leads to the local search server, which serves the photos.
class ImageAPIClientTest : public testsupport::LocalKeloFixture {
 protected:
  ImageAPIClientTest() {
    EXPECT_TRUE(platform::net::NetworkRouting::shared().mapHost("contacts.kelo.test", "127.0.0.1",
                                                                 kelo.search().port()));
    reset();
    kelo.searchService().setContactPhotoReply("7", photoReply(200, bundleText("searchsdk-lorra")));
    start(std::make_shared<searchkit::SearchKitURLConfig>());
  }
  ~ImageAPIClientTest() override {
    waitUntilIdle();
    reset();
  }

  void start(std::shared_ptr<searchkit::SearchKitURLConfig> urls) {
    auto config = std::make_shared<searchkit::SearchKitConfig>();
    config->setAuthAdapter(adapter);
    searchkit::KeloSearchKit::sharedInstance()->initialize(config, searchkit::SearchKitBuildType::unspecified);
    // Start-up reads the hosts from the property lists on a queue of its own; the test's come after
    // it has published them, or they would be overwritten.
    ASSERT_TRUE(pumpUntil([&config] { return config->searchKitURLConfig() && config->searchResultUIConfig(); }));
    config->setSearchKitURLConfig(std::move(urls));
  }

  static void reset() {
    searchkit::KeloSearchKit::reset();
    searchclient::KeloSearchClientKit::reset();
    searchkit::URLValidator::reset();
    searchkit::URLCache::reset();
    ImageAPIClient::reset();
    ui::Application::shared().reset();
  }

  std::shared_ptr<ImageAnswer> contactImage(std::int64_t kuid) {
    auto answer = std::make_shared<ImageAnswer>();
    ImageAPIClient::sharedInstance().getContactImage(kuid, [answer](auto image, auto error) {
      std::lock_guard lock(answer->mutex);
      ++answer->calls;
      answer->onSharedSessionQueue = platform::net::URLSession::shared()->delegateQueue()->isCurrent();
      answer->image = std::move(image);
      answer->error = std::move(error);
    });
    return answer;
  }

  std::shared_ptr<ImageAnswer> imageData(const std::string& url) {
    auto answer = std::make_shared<ImageAnswer>();
    ImageAPIClient::sharedInstance().getImageDataForURL(url, [answer](auto data, auto error) {
      std::lock_guard lock(answer->mutex);
      ++answer->calls;
      if (data) answer->data = std::string(data->begin(), data->end());
      answer->error = std::move(error);
    });
    return answer;
  }

  // Waits for the answer and for everything the call set off; exactly one completion.
  void settle(const std::shared_ptr<ImageAnswer>& answer, const std::string& what) {
    EXPECT_TRUE(pumpUntil([&] {
      std::lock_guard lock(answer->mutex);
      return answer->calls > 0;
    })) << what;
    EXPECT_TRUE(waitUntilIdle()) << what;
    std::lock_guard lock(answer->mutex);
    EXPECT_EQ(answer->calls, 1) << what;
  }

  std::vector<localkelo::SearchService::Headers> photoHeaders() {
    return kelo.searchService().contactPhotoRequestHeaders();
  }

  static std::optional<std::string> header(const localkelo::SearchService::Headers& headers, const std::string& name) {
    for (const auto& [key, value] : headers)
      if (key.size() == name.size() && std::equal(key.begin(), key.end(), name.begin(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
          }))
        return value;
    return std::nullopt;
  }

  static std::string messageOf(const std::optional<platform::Error>& error) {
    return error ? error->localizedDescription() : "";
  }

  std::shared_ptr<FixedTokenAdapter> adapter = std::make_shared<FixedTokenAdapter>();
};

TEST_F(ImageAPIClientTest, APhotoIsDownloadedWithTheTokenAndThenServedFromMemoryAtOnce) {
  const auto first = contactImage(7);
  settle(first, "first");
  ASSERT_TRUE(first->image);
  EXPECT_FALSE(first->error);
  EXPECT_EQ(std::string(first->image->data().begin(), first->image->data().end()), bundleText("searchsdk-lorra"));
  auto headers = photoHeaders();
  ASSERT_EQ(headers.size(), 1U);
  EXPECT_EQ(header(headers[0], "Authorization"), "Kelo-oauthtoken photo-token");
  EXPECT_FALSE(header(headers[0], "Cookie"));

  EXPECT_FALSE(first->onSharedSessionQueue) << "the pixels are checked off the queue of every shared reply";

  const auto second = contactImage(7);
  EXPECT_EQ(second->calls, 1) << "a cached photo answers on the caller's thread";
  EXPECT_EQ(second->image, first->image);
  EXPECT_EQ(photoHeaders().size(), 1U);
}

TEST_F(ImageAPIClientTest, EveryFailureCompletesOnceWithItsMessageAndNothingIsCached) {
  using Script = std::optional<localkelo::Response>;
  const struct {
    std::string what;
    std::int64_t kuid;
    Script script;
    std::string message;  // empty: the empty error of a photo that does not decode
    std::int64_t code;
  } cases[] = {
      {"unknown contact", 8, std::nullopt, ImageAPIClient::kStatusMessage, 1},
      {"server error", 7, photoReply(500, "oops", "text/plain"), ImageAPIClient::kStatusMessage, 1},
      {"empty body", 7, photoReply(200, ""), ImageAPIClient::kNoDataMessage, 1},
      {"no image", 7, photoReply(200, "these bytes are no image", "image/png"), "", 0},
  };
  for (const auto& c : cases) {
    if (c.script) kelo.searchService().setNextContactPhotoReply(*c.script);
    const auto before = photoHeaders().size();
    const auto answer = contactImage(c.kuid);
    settle(answer, c.what);
    EXPECT_FALSE(answer->image) << c.what;
    ASSERT_TRUE(answer->error) << c.what;
    EXPECT_EQ(answer->error->code, c.code) << c.what;
    if (c.message.empty()) {
      EXPECT_EQ(answer->error->domain, "") << c.what;
    } else {
      EXPECT_EQ(answer->error->domain, ImageAPIClient::kErrorDomain) << c.what;
      EXPECT_EQ(messageOf(answer->error), c.message) << c.what;
    }
    EXPECT_EQ(photoHeaders().size(), before + 1) << c.what;
  }
  // None of the failures was kept: the photo is downloaded again, and now it decodes.
  const auto retry = contactImage(7);
  settle(retry, "retry");
  EXPECT_TRUE(retry->image);
}

TEST_F(ImageAPIClientTest, WithoutATokenNothingIsSentAndAnEmptyTokenStillIs) {
  adapter->token.reset();
  const auto none = contactImage(7);
  settle(none, "no token");
  EXPECT_EQ(messageOf(none->error), ImageAPIClient::kNoTokenMessage);
  EXPECT_TRUE(photoHeaders().empty());

  adapter->token = "";
  const auto empty = contactImage(7);
  settle(empty, "empty token");
  EXPECT_TRUE(empty->image);
  ASSERT_EQ(photoHeaders().size(), 1U);
  const auto sent = header(photoHeaders()[0], "Authorization");
  ASSERT_TRUE(sent);
  // The blank after the prefix may be trimmed on its way through HTTP.
  EXPECT_TRUE(sent->starts_with("Kelo-oauthtoken")) << *sent;
}

TEST_F(ImageAPIClientTest, AnUnconfiguredClientAndTextThatIsNoAddressCompleteOnceWithAnError) {
  searchclient::KeloSearchClientKit::reset();
  const auto unconfigured = contactImage(7);
  EXPECT_EQ(unconfigured->calls, 1) << "answered at once";
  settle(unconfigured, "no client configuration");
  EXPECT_EQ(messageOf(unconfigured->error), ImageAPIClient::kNoTokenMessage);

  const auto bad = imageData("not an address at all");
  settle(bad, "not an address");
  EXPECT_FALSE(bad->data);
  ASSERT_TRUE(bad->error);
  EXPECT_EQ(bad->error->domain, ImageAPIClient::kErrorDomain);
  EXPECT_EQ(bad->error->code, ImageAPIClient::kErrorCode);
  EXPECT_TRUE(photoHeaders().empty());
}

TEST_F(ImageAPIClientTest, ABareOrUnusableContactsHostGivesAnHttpsAddressOrAnError) {
  EXPECT_EQ(ImageAPIClient::sharedInstance().getContactImageURL(7)->absoluteString(),
            "https://contacts.kelo.test/file/download?ID=7&fs=thumb&t=user");
  EXPECT_EQ(ImageAPIClient::sharedInstance().getContactImageURL(-1)->absoluteString(),
            "https://contacts.kelo.test/file/download?ID=-1&fs=thumb&t=user");
  EXPECT_EQ(ImageAPIClient::sharedInstance()
                .rollaImageURLFromParameters({{"a", "b c"}}, std::string("/x"))
                ->absoluteString(),
            "https://contacts.kelo.test/file/download/x?a=b%20c");

  for (const std::string host : {"", "https://contacts kelo test"}) {
    reset();
    auto urls = std::make_shared<searchkit::SearchKitURLConfig>();
    urls->rollaServerHost = host;
    start(urls);
    EXPECT_FALSE(ImageAPIClient::sharedInstance().getContactImageURL(7)) << host;
    const auto answer = contactImage(7);
    settle(answer, host);
    ASSERT_TRUE(answer->error) << host;
    EXPECT_EQ(answer->error->domain, ImageAPIClient::kErrorDomain);
  }
  EXPECT_TRUE(photoHeaders().empty());
}

TEST_F(ImageAPIClientTest, TheTokenGoesOnlyToHttpsAddressesOnTrustedHosts) {
  const auto untrusted = imageData("https://" + std::string(localkelo::LocalKelo::kSearchHost) + "/file/download?ID=7");
  settle(untrusted, "untrusted host");
  const auto plain = imageData("http://contacts.kelo.test/file/download?ID=7");
  settle(plain, "plain http");
  EXPECT_TRUE(plain->error) << "the local server speaks only https";
  const auto headers = photoHeaders();
  ASSERT_EQ(headers.size(), 1U) << "only the https request reached the server";
  EXPECT_FALSE(header(headers[0], "Authorization"));
  EXPECT_EQ(messageOf(untrusted->error), ImageAPIClient::kStatusMessage) << "refused without a token";

  const auto trusted = imageData("https://contacts.kelo.test/file/download?ID=7");
  settle(trusted, "trusted host");
  EXPECT_EQ(trusted->data, bundleText("searchsdk-lorra"));
}

// The token goes where the trusted service itself serves images: not to another port of its host,
// not beside someone's credentials in the address, not to a path that serves no image.
TEST_F(ImageAPIClientTest, TheTokenGoesOnlyToATrustedHostsOwnPortAndAnImagePath) {
  constexpr int kOtherContactsPort = 8443;
  ASSERT_TRUE(platform::net::NetworkRouting::shared().mapHost("contacts.kelo.test", "127.0.0.1",
                                                              kelo.search().port(), kOtherContactsPort));
  struct Case {
    std::string what;
    std::string url;
    bool carriesToken;
  };
  std::vector<Case> cases = {
      {"the host's own port", "https://contacts.kelo.test/file/download?ID=7", true},
      {"the placeholder photo", "https://contacts.kelo.test/file/download?ID=-1&fs=thumb&t=user", true},
      {"an escape in the query only", "https://contacts.kelo.test/file/download?ID=7&n=%2e%2e%3b", true},
      {"a post's image under its context", "https://contacts.kelo.test/circlo/viewFileApi.do?f=4&s=1",
       true},
      {"a callout image under its context", "https://contacts.kelo.test/circlo/nativeapi/viewImage?id=1", true},
      {"its port written out", "https://contacts.kelo.test:443/file/download?ID=7", true},
      {"the host in capitals", "https://CONTACTS.kelo.test/file/download?ID=7", true},
      {"a callout image path", "https://contacts.kelo.test/ImageApi.do?i=7", true},
      {"another port of the host", "https://contacts.kelo.test:8443/file/download?ID=7", false},
      {"user information", "https://someone:secret@contacts.kelo.test/file/download?ID=7", false},
      {"a path that serves no image", "https://contacts.kelo.test/account/token?ID=7", false},
      {"a path that only begins like the photo path", "https://contacts.kelo.test/file/downloads?ID=7",
       false},
      {"the image path in the query only", "https://contacts.kelo.test/account/token?next=/file/download",
       false},
      // The transfer and the server resolve dot segments: the path checked must be the one sent.
      {"dot-dot segments", "https://contacts.kelo.test/file/download/../../api/v1/widgetdata", false},
      {"a dot, then dot-dot segments", "https://contacts.kelo.test/file/download/./../../api/v1/widgetdata",
       false},
      {"escaped dot-dot segments", "https://contacts.kelo.test/file/download/%2e%2e/%2e%2e/api/v1/widgetdata",
       false},
      {"escaped dot-dot segments in capitals",
       "https://contacts.kelo.test/file/download/%2E%2E/%2E%2E/api/v1/widgetdata", false},
      {"a marker ending a foreign path", "https://contacts.kelo.test/api/v1/widgetdataImageSignatureForAPI",
       false},
      {"a marker deep in a foreign path", "https://contacts.kelo.test/api/v1/widgetdata/ImageSignatureForAPI",
       false},
  };
  for (const auto& spelling : kClimbingSpellings) {
    cases.push_back({spelling.what, climbingAddress("https://contacts.kelo.test/file/download", spelling), false});
  }
  for (const auto& c : cases) {
    const auto before = kelo.search().requests().size();
    settle(imageData(c.url), c.what);
    const auto requests = kelo.search().requests();
    ASSERT_EQ(requests.size(), before + 1) << c.what;
    const auto sent = requests.back().header("Authorization").value_or("");
    if (c.carriesToken) {
      EXPECT_EQ(sent, "Kelo-oauthtoken photo-token") << c.what;
    } else {
      // The address's own credentials may still go, as the address asks.
      EXPECT_FALSE(sent.starts_with("Kelo-oauthtoken")) << c.what << ": " << sent;
    }
  }
}

TEST_F(ImageAPIClientTest, TwoRequestsBeforeTheFirstEndsBothDownload) {
  const auto first = contactImage(7);
  const auto second = contactImage(7);
  settle(first, "first");
  settle(second, "second");
  EXPECT_TRUE(first->image && second->image);
  EXPECT_EQ(photoHeaders().size(), 2U);
}

// A recent search's photo that arrives after its row was reused for another search is not shown:
// the other contact's photo comes from memory at once, the first one later from the server.
TEST_F(ImageAPIClientTest, ALatePhotoNeverLandsOnAReusedRecentSearchRow) {
  kelo.searchService().setContactPhotoReply("9", photoReply(200, bundleText("searchsdk-nouser-image")));
  settle(contactImage(9), "the other contact's photo, kept in memory");
  auto cell = std::make_shared<searchkit::HistorySuggestionTableViewCell>();
  cell->awakeFromNib();
  searchkit::HistorySuggestion asked;
  asked.search_query = "report";
  asked.mention_kuid = 7;
  asked.mention_contact_name = "Asha";
  cell->setHistory(asked);
  cell->prepareForReuse();
  searchkit::HistorySuggestion reused = asked;
  reused.mention_kuid = 9;
  reused.mention_contact_name = "Ravi";
  cell->setHistory(reused);
  ASSERT_TRUE(waitUntilIdle());
  drainMain();
  EXPECT_EQ(photoHeaders().size(), 2U) << "the first row's photo was downloaded after the second's came from memory";
  const auto shown = cell->userImageView->image();
  ASSERT_TRUE(shown);
  EXPECT_EQ(std::string(shown->data().begin(), shown->data().end()), bundleText("searchsdk-nouser-image"));
  EXPECT_EQ(cell->userName->text(), "Ravi");
}

// A row's photo whose token comes only after the row was given another address, or had its load
// cancelled, never lands there and is not even asked for.
TEST_F(ImageAPIClientTest, APhotoLoadOvertakenBeforeItsTokenCameNeverLands) {
  const std::string photo = "https://contacts.kelo.test/file/download?ID=7&fs=thumb&t=user";
  const auto view = std::make_shared<ui::ImageView>(ui::Rect(0, 0, 40, 40));
  const auto noUser = bundleText("searchsdk-nouser-image");
  const std::vector<std::pair<std::string, std::function<void()>>> overtakers = {
      {"another address", [&] { searchkit::kfLoadImageView(view, searchkit::placeholderPhotoURL()); }},
      {"a cancel", [&] { searchkit::cancelDownloadTask(*view); }},
  };
  adapter->hold = true;
  for (const auto& [what, overtake] : overtakers) {
    searchkit::kfLoadImageView(view, photo);
    overtake();
    adapter->release();
    ASSERT_TRUE(waitUntilIdle()) << what;
    ASSERT_TRUE(view->image()) << what;
    EXPECT_EQ(std::string(view->image()->data().begin(), view->image()->data().end()), noUser) << what;
  }
  EXPECT_TRUE(photoHeaders().empty());

  adapter->hold = false;
  searchkit::kfLoadImageView(view, photo);
  ASSERT_TRUE(waitUntilIdle());
  EXPECT_EQ(std::string(view->image()->data().begin(), view->image()->data().end()), bundleText("searchsdk-lorra"));
}

}  // namespace
}  // namespace searchkittest
