#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "localkelo/search/SearchService.h"
#include "platform/images/ImageManager.h"
#include "platform/net/NetworkRouting.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "search_client/KeloSearchClientKit.h"
#include "search_ui/KOSAuthAdapter.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/Utils/ImageViewExtensions.h"
#include "search_ui/Utils/URLValidator.h"
#include "tests/search_ui/ClimbingPathSpellings.h"
#include "tests/search_ui/LocalSearchHost.h"
#include "tests/support/LocalKeloFixture.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;

constexpr int kOtherContactsPort = 8443;

class TokenCountingAdapter : public searchkit::KOSAuthAdapter {
 public:
  void getOAuthToken(TokenCompletion completion) override {
    ++asked;
    completion(token, std::nullopt);
  }
  std::atomic<int> asked{0};
  std::optional<std::string> token = "photo-token";
};

std::vector<std::uint8_t> bundleBytes(const std::string& name) {
  return ui::Image::named(name, searchkit::KeloSearchKit::frameworkBundle())->data();
}

// The contacts host leads to the local search server, which serves the photos.
class PhotoLoadingTest : public testsupport::LocalKeloFixture {
 protected:
  PhotoLoadingTest() {
    reset();
    EXPECT_TRUE(serveContactPhoto(kelo, "7", "searchsdk-lorra"));
    // Another port of the contacts host leads to the same server, as another service there would.
    EXPECT_TRUE(platform::net::NetworkRouting::shared().mapHost("contacts.kelo.test", "127.0.0.1",
                                                                kelo.search().port(), kOtherContactsPort));
    auto config = std::make_shared<searchkit::SearchKitConfig>();
    config->setAuthAdapter(adapter);
    searchkit::KeloSearchKit::sharedInstance()->initialize(config, searchkit::SearchKitBuildType::unspecified);
    view->setFrame({0, 0, 40, 40});
  }
  ~PhotoLoadingTest() override {
    waitUntilIdle();
    reset();
  }

  static void reset() {
    searchkit::KeloSearchKit::reset();
    searchclient::KeloSearchClientKit::reset();
    searchkit::URLValidator::reset();
    platform::images::ImageManager::shared().reset();
    ui::Application::shared().reset();
  }

  std::vector<localkelo::RecordedRequest> photoRequests() {
    std::vector<localkelo::RecordedRequest> found;
    for (const auto& request : kelo.search().requests())
      if (request.path == localkelo::SearchService::kContactPhotoPath) found.push_back(request);
    return found;
  }

  bool showsNoUserImage() const { return view->image() && view->image()->data() == noUser; }

  std::shared_ptr<TokenCountingAdapter> adapter = std::make_shared<TokenCountingAdapter>();
  std::shared_ptr<ui::ImageView> view = std::make_shared<ui::ImageView>();
  const std::vector<std::uint8_t> noUser = bundleBytes("searchsdk-nouser-image");
};

TEST_F(PhotoLoadingTest, TrustedContactPhotoLoadsWithTheTokenAtTheViewsPixelSize) {
  ui::View::setAnimationsEnabled(false);
  searchkit::kfLoadImageView(view, "https://contacts.kelo.test/file/download?ID=7&fs=thumb&t=user");
  EXPECT_TRUE(showsNoUserImage()) << "the placeholder shows while the photo loads";
  ASSERT_TRUE(waitUntilIdle());
  ASSERT_TRUE(view->image());
  EXPECT_EQ(view->image()->data(), bundleBytes("searchsdk-lorra"));
  EXPECT_EQ(view->image()->size(), (ui::Size{120, 120}));
  EXPECT_TRUE(ui::View::areAnimationsEnabled());
  const auto requests = photoRequests();
  ASSERT_EQ(requests.size(), 1U);
  EXPECT_EQ(requests[0].header("Authorization"), "Kelo-oauthtoken photo-token");
  EXPECT_EQ(adapter->asked, 1);
}

struct PhotoAddressCase {
  std::string what;
  std::string url;
  bool asksForToken;
  // Whether the local server hears of it; when it does, never with a token.
  bool reachesServer;
};

TEST_F(PhotoLoadingTest, OtherAddressesKeepThePlaceholderAndNeverCarryTheToken) {
  std::vector<PhotoAddressCase> cases = {
      {"placeholder address", searchkit::placeholderPhotoURL(), false, false},
      {"plain http", "http://contacts.kelo.test/file/download?ID=7", false, false},
      {"untrusted host", "https://" + std::string(localkelo::LocalKelo::kSearchHost) + "/file/download?ID=7",
       false, true},
      {"not an address", "https://contacts kelo test/x", false, false},
      {"unknown contact", "https://contacts.kelo.test/file/download?ID=8", true, true},
      {"the https port written out", "https://contacts.kelo.test:443/file/download?ID=8", true, true},
      {"another port of the trusted host", "https://contacts.kelo.test:8443/file/download?ID=7", false, true},
      {"user information", "https://someone:secret@contacts.kelo.test/file/download?ID=7", false, true},
      {"a path that serves no image", "https://contacts.kelo.test/account/token?ID=7", false, false},
      {"the image path in the query only", "https://contacts.kelo.test/account/token?next=/file/download",
       false, false},
      {"dot-dot segments", "https://contacts.kelo.test/file/download/../../api/v1/widgetdata", false, false},
      {"a dot, then dot-dot segments", "https://contacts.kelo.test/file/download/./../../api/v1/widgetdata",
       false, false},
      {"escaped dot-dot segments", "https://contacts.kelo.test/file/download/%2e%2e/%2e%2e/api/v1/widgetdata",
       false, false},
      {"escaped dot-dot segments in capitals",
       "https://contacts.kelo.test/file/download/%2E%2E/%2E%2E/api/v1/widgetdata", false, false},
      {"a marker ending a foreign path", "https://contacts.kelo.test/api/v1/widgetdataImageSignatureForAPI",
       false, false},
  };
  for (const auto& spelling : kClimbingSpellings) {
    cases.push_back(
        {spelling.what, climbingAddress("https://contacts.kelo.test/file/download", spelling), false, false});
  }
  for (const auto& c : cases) {
    adapter->asked = 0;
    const auto before = photoRequests().size();
    const auto logged = kelo.search().requests().size();
    view->setImage(ui::Image::make("previous contact", {1, 1}));
    searchkit::kfLoadImageView(view, c.url);
    ASSERT_TRUE(waitUntilIdle()) << c.what;
    EXPECT_TRUE(showsNoUserImage()) << c.what;
    EXPECT_EQ(adapter->asked > 0, c.asksForToken) << c.what;
    const auto requests = photoRequests();
    EXPECT_EQ(requests.size() - before, c.reachesServer ? 1U : 0U) << c.what;
    if (c.asksForToken) continue;
    // Whatever path the request reached, it went without the token.
    const auto all = kelo.search().requests();
    for (auto request = all.begin() + static_cast<std::ptrdiff_t>(logged); request != all.end(); ++request) {
      EXPECT_FALSE(request->header("Authorization").value_or("").starts_with("Kelo-oauthtoken"))
          << c.what << ": " << request->path;
    }
  }
}

TEST_F(PhotoLoadingTest, WithoutATokenAReusedViewShowsThePlaceholderAndNothingLoads) {
  adapter->token.reset();
  view->setImage(ui::Image::make("previous contact", {1, 1}));
  searchkit::kfLoadImageView(view, "https://contacts.kelo.test/file/download?ID=7");
  ASSERT_TRUE(waitUntilIdle());
  EXPECT_TRUE(showsNoUserImage());
  EXPECT_EQ(adapter->asked, 1);
  EXPECT_TRUE(photoRequests().empty());
}

}  // namespace
}  // namespace searchkittest
