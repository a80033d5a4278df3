/*
 * Loads images from a local test server through the shared image manager and checks what is
 * downloaded, cached, refused or shown. The fixture resets the manager around each test and serves
 * one PNG. Its load() starts a request, pumps the main queue until the completion has run and
 * returns what arrived, so that tests can follow it with a count of the requests the server
 * recorded. The later tests go through an ImageView instead and wait for idleness before they look
 * at it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "localkelo/LocalKelo.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/URL.h"
#include "platform/images/ImageManager.h"
#include "platform/images/ImageViewLoading.h"
#include "platform/net/URLRequest.h"
#include "platform/ui/ImageView.h"
#include "platform/net/URLError.h"
#include "platform/ui/Image.h"
#include "tests/platform/net/Gate.h"
#include "tests/support/LocalKeloFixture.h"
#include "tests/support/TestImages.h"

using localkelo::RecordedRequest;
using localkelo::Response;
using platform::Error;
using platform::URL;
using platform::images::ImageManager;
using platform::images::ImageOptions;

namespace {

// Lives at namespace scope so that the handler lambdas can use it without capturing anything.
const std::string kPng = testsupport::pngImage();

Response reply(int status, std::string body, std::string contentType) {
  Response response;
  response.status = status;
  response.body = std::move(body);
  response.contentType = std::move(contentType);
  return response;
}

// What a load handed its completion.
struct Loaded {
  // Counted rather than flagged, so that a completion called twice shows up as 2.
  int calls = 0;
  std::shared_ptr<const platform::ui::Image> image;
  std::optional<Error> error;
};

class DeviceImageLoading : public testsupport::LocalKeloFixture {
 protected:
  DeviceImageLoading() {
    // The manager is shared by the whole process: an image or a refusal left by an earlier test
    // would change the request counts checked here.
    ImageManager::shared().reset();
    kelo.accounts().handle("GET", "/images/logo.png",
                           [](const RecordedRequest&) { return reply(200, kPng, "image/png"); });
  }
  ~DeviceImageLoading() override { ImageManager::shared().reset(); }

  // The result of make() is dereferenced without a check, so `path` has to give a well-formed URL.
  URL imageURL(const std::string& path) { return *URL::make(urlFor(kelo.accounts(), path)); }

  std::size_t requestsFor(const std::string& path) {
    std::size_t count = 0;
    for (const auto& request : kelo.accounts().requests()) {
      count += request.path == path ? 1 : 0;
    }
    return count;
  }

  // Loads and waits for the completion, which must come on the main queue.
  Loaded load(const std::string& path, ImageOptions options = {},
              platform::images::ImageLoadAdjustments adjustments = {}) {
    // Shared with the completion, which may then run after this function has returned and still
    // write to live memory.
    auto loaded = std::make_shared<Loaded>();
    ImageManager::shared().loadImage(
        imageURL(path), options, std::move(adjustments),
        [loaded](std::shared_ptr<const platform::ui::Image> image, std::optional<Error> error) {
          EXPECT_TRUE(platform::DispatchQueue::isMainThread());
          ++loaded->calls;
          loaded->image = std::move(image);
          loaded->error = std::move(error);
        });
    // Holds for cached images and refused URLs too: the completion is queued even when the answer
    // is known at once, so callers can rely on one order of events.
    EXPECT_EQ(loaded->calls, 0) << "completed before the main queue ran";
    pumpUntil([&] { return loaded->calls > 0; });
    // A second completion may still be queued behind the first; running it now lets the count
    // below catch it.
    drainMain();
    EXPECT_EQ(loaded->calls, 1);
    return *loaded;
  }
};

TEST_F(DeviceImageLoading, AnImageIsDownloadedOnceAndThenServedFromMemory) {
  const auto first = load("/images/logo.png");
  const auto second = load("/images/logo.png");

  ASSERT_TRUE(first.image);
  EXPECT_FALSE(first.error);
  EXPECT_EQ(platform::stringFromData(first.image->data()), kPng);
  // Compares the pointers, not the bytes: the second load has to return the very object the first
  // one produced.
  EXPECT_EQ(second.image, first.image);
  EXPECT_EQ(requestsFor("/images/logo.png"), 1U);
}

// One server reply and the manager's error code it has to lead to; the name becomes the test's
// suffix.
struct ImageFailureCase {
  const char* name;
  int status;
  std::string body;
  std::string contentType;
  int code;
};

// GoogleTest finds this overload by the parameter's type and prints the short name instead of
// dumping the struct.
void PrintTo(const ImageFailureCase& param, std::ostream* out) { *out << param.name; }

// The fixture already brings in ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second copy of that base.
class DeviceImageLoadingFailure : public DeviceImageLoading,
                                  public ::testing::WithParamInterface<ImageFailureCase> {};

// Takes one URL from failing, through being refused, to loading again once the server has
// recovered.
TEST_P(DeviceImageLoadingFailure, GivesNoImageAndIsNotAskedAgainUnlessRetried) {
  const auto& param = GetParam();
  kelo.accounts().handle("GET", "/images/broken", [param](const RecordedRequest&) {
    return reply(param.status, param.body, param.contentType);
  });

  const auto failed = load("/images/broken");
  ASSERT_TRUE(failed.error);
  EXPECT_FALSE(failed.image);
  EXPECT_EQ(failed.error->domain, ImageManager::kErrorDomain);
  EXPECT_EQ(failed.error->code, param.code);

  const auto refused = load("/images/broken");
  ASSERT_TRUE(refused.error);
  // The code differs from the first failure's, so a caller can tell a remembered failure from a
  // fresh reply.
  EXPECT_EQ(refused.error->code, ImageManager::kFailedBefore);
  EXPECT_EQ(requestsFor("/images/broken"), 1U);

  kelo.accounts().handle("GET", "/images/broken",
                         [](const RecordedRequest&) { return reply(200, kPng, "image/png"); });
  const auto retried = load("/images/broken", {.retryFailed = true});
  EXPECT_TRUE(retried.image);
  EXPECT_FALSE(retried.error);
  EXPECT_TRUE(load("/images/broken").image) << "a URL that loaded is no longer refused";
  // The failing load was request 1, the refused one sent nothing, the retry was request 2 and the
  // load after it came from memory.
  EXPECT_EQ(requestsFor("/images/broken"), 2U);
}

// The cases separate the two checks a reply must pass. A 500 with a valid PNG still fails on its
// status, while replies with status 200 fail on their content, even under an image/png type.
// Twenty bytes keep the PNG signature but end inside the header chunk.
INSTANTIATE_TEST_SUITE_P(
    Device, DeviceImageLoadingFailure,
    ::testing::Values(
        ImageFailureCase{"not_found", 404, "{}", "application/json", ImageManager::kBadServerResponse},
        ImageFailureCase{"server_error", 500, kPng, "image/png", ImageManager::kBadServerResponse},
        ImageFailureCase{"html_page", 200, "<html>sign in</html>", "text/html", ImageManager::kNotAnImage},
        ImageFailureCase{"empty_body", 200, "", "image/png", ImageManager::kNotAnImage},
        ImageFailureCase{"bytes_that_do_not_decode", 200, kPng.substr(0, 20), "image/png", ImageManager::kNotAnImage}),
    [](const auto& info) { return std::string(info.param.name); });

// A timeout says nothing about the image itself, so unlike a bad reply it must not put the URL
// among the refused ones.
TEST_F(DeviceImageLoading, ASlowServerFailsAfterTheDownloaderTimeoutAndMayBeAskedAgain) {
  auto gate = nettest::Gate::make();
  nettest::GateOpener opener(gate);
  kelo.accounts().handle("GET", "/images/slow.png", [gate](const RecordedRequest&) {
    // The limit lies far above the 300 ms download timeout, so the client gives up first and the
    // test sees the timeout, not a late image.
    gate->waitOpen(std::chrono::seconds(10));
    return reply(200, kPng, "image/png");
  });
  ImageManager::shared().imageDownloader().setDownloadTimeout(std::chrono::milliseconds(300));

  const auto slow = load("/images/slow.png");

  ASSERT_TRUE(slow.error);
  EXPECT_EQ(slow.error->domain, platform::net::URLError::kDomain);
  EXPECT_EQ(slow.error->code, platform::net::URLError::timedOut);
  // The next load reaches the same handler, which would hold it past the timeout as well if the
  // gate were still shut. No retryFailed is passed, so a remembered failure would show here.
  gate->open();
  EXPECT_TRUE(load("/images/slow.png").image) << "a network failure was remembered as the server's";
}

}  // namespace

namespace {

// Loads one URL twice, first with a header and a resize, then plainly. If both shared a cache
// entry, the second load would return the 90 by 90 image and send no request.
TEST_F(DeviceImageLoading, ModifiedRequestsAndResizedImagesAreCachedApartFromThePlainOne) {
  platform::images::ImageLoadAdjustments adjustments;
  adjustments.requestModifier = [](platform::net::URLRequest& request) {
    request.setValue("Bearer x", "Authorization");
  };
  adjustments.resizeTo = platform::ui::Size{90, 90};
  const auto resized = load("/images/logo.png", {}, adjustments);
  ASSERT_TRUE(resized.image);
  EXPECT_EQ(resized.image->size(), (platform::ui::Size{90, 90}));
  const auto plain = load("/images/logo.png");
  ASSERT_TRUE(plain.image);
  EXPECT_EQ(plain.image->size(), platform::ui::Image::fromData(platform::dataFromString(kPng))->size());
  const auto requests = kelo.accounts().requests();
  // The loads ran one after the other, so index 0 is the modified request and index 1 the plain
  // one, which must not have inherited the header.
  ASSERT_EQ(requests.size(), 2U);
  EXPECT_EQ(requests[0].header("Authorization"), "Bearer x");
  EXPECT_FALSE(requests[1].header("Authorization"));
}

TEST_F(DeviceImageLoading, ImageViewShowsThePlaceholderAtOnceAndOnlyItsLatestLoad) {
  kelo.accounts().handle("GET", "/images/other.png",
                         [](const RecordedRequest&) { return reply(200, kPng + "2", "image/png"); });
  const auto view = std::make_shared<platform::ui::ImageView>();
  const auto placeholder = platform::ui::Image::make("placeholder", {1, 1});
  int completions = 0;
  // The counter is captured by reference, so the loads must be over before the test returns;
  // waitUntilIdle sees to that.
  platform::images::setImage(view, imageURL("/images/logo.png"), placeholder, {}, [&](auto, auto) { ++completions; });
  EXPECT_EQ(view->image(), placeholder);
  platform::images::setImage(view, imageURL("/images/other.png"), placeholder, {}, [&](auto, auto) { ++completions; });
  ASSERT_TRUE(waitUntilIdle());
  // The replaced load still calls its completion; it only loses the right to change the view.
  EXPECT_EQ(completions, 2);
  ASSERT_TRUE(view->image());
  EXPECT_EQ(std::string(view->image()->data().begin(), view->image()->data().end()), kPng + "2");

  // No handler was registered for this path, so the load fails. The view must then show the
  // placeholder and not the image of the load before.
  platform::images::setImage(view, imageURL("/images/missing.png"), placeholder, {});
  ASSERT_TRUE(waitUntilIdle());
  EXPECT_EQ(view->image(), placeholder);
}

// A cell scrolled away or reused cancels its load; a load still being prepared (its token on the
// way) gives way to any later load or cancel.
TEST_F(DeviceImageLoading, ACancelledOrSupersededLoadNeverLands) {
  const auto view = std::make_shared<platform::ui::ImageView>();
  const auto placeholder = platform::ui::Image::make("placeholder", {1, 1});
  int completions = 0;
  platform::images::setImage(view, imageURL("/images/logo.png"), placeholder, {}, [&](auto, auto) { ++completions; });
  platform::images::cancelImageLoad(*view);
  ASSERT_TRUE(waitUntilIdle());
  EXPECT_EQ(completions, 1) << "the caller still hears of the load";
  EXPECT_EQ(view->image(), placeholder);

  // Starts from an empty cache: with the logo in memory, a superseded load that wrongly started
  // would send no request and the count below would miss it.
  ImageManager::shared().reset();
  const auto older = platform::images::prepareImageLoad(*view);
  // Preparing again makes the earlier token stale, although neither load has started yet.
  const auto newer = platform::images::prepareImageLoad(*view);
  platform::images::setImageIfStillPrepared(view, older, imageURL("/images/logo.png"), placeholder, {});
  ASSERT_TRUE(waitUntilIdle());
  // The single request is the one made by the cancelled load at the top of the test.
  EXPECT_EQ(requestsFor("/images/logo.png"), 1U) << "the superseded load never started";
  platform::images::setImageIfStillPrepared(view, newer, imageURL("/images/logo.png"), placeholder, {});
  ASSERT_TRUE(waitUntilIdle());
  ASSERT_TRUE(view->image());
  EXPECT_EQ(std::string(view->image()->data().begin(), view->image()->data().end()), kPng);

  const auto cancelled = platform::images::prepareImageLoad(*view);
  platform::images::cancelImageLoad(*view);
  view->setImage(placeholder);
  // Passes no placeholder, so a load that wrongly went ahead could not leave the view with the one
  // set by hand just above.
  platform::images::setImageIfStillPrepared(view, cancelled, imageURL("/images/logo.png"), nullptr, {});
  ASSERT_TRUE(waitUntilIdle());
  EXPECT_EQ(view->image(), placeholder);
}

}  // namespace
