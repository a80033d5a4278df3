/*
 * Checks what a finished task hands to its caller: on which queue the completion runs, which
 * status and body it carries, and how gzip bodies, downloads and parallel requests are treated.
 * The search server plays the remote side, mostly through serve, which installs a fixed reply for
 * a path. Completions run on the session's delegate queue, so each test pumps until they are done
 * before it reads the results. The download test keeps its own locked state, because its
 * completion receives a file and not data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "localkelo/LocalKelo.h"
#include "platform/foundation/DeviceDirectory.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLSession.h"
#include "tests/platform/net/CompletionRecorder.h"
#include "tests/support/Gzipped.h"
#include "tests/support/LocalKeloFixture.h"

using localkelo::RecordedRequest;
using localkelo::Response;
using platform::DispatchQueue;
using platform::net::URLRequest;
using platform::net::URLSession;

namespace {

class URLSessionResponse : public testsupport::LocalKeloFixture {
 protected:
  // The handler runs after this call has returned, so it keeps its own copies of the status and
  // the body.
  void serve(const std::string& path, int status, const std::string& body) {
    kelo.search().handle("GET", path, [status, body](const RecordedRequest&) {
      Response reply;
      reply.status = status;
      reply.body = body;
      reply.contentType = "text/plain";
      return reply;
    });
  }
};

TEST_F(URLSessionResponse, SharedSessionCompletesOnItsOwnQueueOffTheMainThread) {
  serve("/v1/ping", 200, "pong");
  nettest::CompletionRecorder recorder(URLSession::shared()->delegateQueue());
  URLSession::shared()
      ->dataTask(URLRequest(urlFor(kelo.search(), "/v1/ping")), recorder.completion())
      ->resume();
  ASSERT_TRUE(pumpUntil([&] { return recorder.done(); }));
  EXPECT_TRUE(recorder.outcome().ranOnSessionQueue);
  // The test itself runs on the main thread, so this would fail if the shared session delivered
  // its completions there.
  EXPECT_FALSE(recorder.outcome().ranOnMainThread);
  EXPECT_EQ(recorder.body(), "pong");
}

TEST_F(URLSessionResponse, CompletionWaitsForItsQueueEvenWhenTheTaskEndsAtOnce) {
  // With the main queue as the delegate queue nothing can run until the test pumps it, so a
  // completion called inline would show up before the pump.
  auto session = URLSession::sessionWithConfiguration(
      platform::net::URLSessionConfiguration::defaultSessionConfiguration(), nullptr, DispatchQueue::main());
  nettest::CompletionRecorder recorder(session->delegateQueue());
  auto task = session->dataTask(URLRequest(urlFor(kelo.search(), "/v1/ping")), recorder.completion());
  // Cancelling a task that was never resumed ends it without any network work, the quickest way to
  // a completion and so the likeliest to run inline.
  task->cancel();
  EXPECT_EQ(recorder.calls(), 0);
  ASSERT_TRUE(pumpUntil([&] { return recorder.done(); }));
  EXPECT_TRUE(recorder.outcome().ranOnMainThread);
}

// One reply to serve, which the completion must then carry unchanged.
struct StatusCase {
  const char* name;
  int status;
  std::string body;
};

void PrintTo(const StatusCase& param, std::ostream* out) { *out << param.name; }

// Joins the fixture with the parameter, so the cases can use serve and the local servers.
class URLSessionStatus : public URLSessionResponse, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(URLSessionStatus, AnyHttpStatusIsAResponseWithItsBodyNotAnError) {
  serve("/v1/resource", GetParam().status, GetParam().body);
  nettest::CompletionRecorder recorder(URLSession::shared()->delegateQueue());
  URLSession::shared()
      ->dataTask(URLRequest(urlFor(kelo.search(), "/v1/resource")), recorder.completion())
      ->resume();
  ASSERT_TRUE(pumpUntil([&] { return recorder.done(); }));

  const auto outcome = recorder.outcome();
  // An error stands for a failed transfer; a 404 or 500 that arrived whole is not one.
  EXPECT_FALSE(outcome.error);
  ASSERT_TRUE(outcome.data) << "a body, even an empty one, is present";
  EXPECT_EQ(platform::stringFromData(*outcome.data), GetParam().body);
  ASSERT_TRUE(outcome.response);
  EXPECT_EQ(outcome.response->statusCode(), GetParam().status);
}

// The cases cover a client error, a server error and a success without a body; the last must yield
// data of size zero, not missing data.
INSTANTIATE_TEST_SUITE_P(Cases, URLSessionStatus,
                         ::testing::Values(StatusCase{"NotFound", 404, R"({"error":"missing"})"},
                                           StatusCase{"ServerError", 500, "oops"},
                                           StatusCase{"EmptySuccess", 200, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(URLSessionResponse, GzipBodyIsDecodedWhenTheCallerAskedForIt) {
  // A long run of one letter packs into far fewer bytes, so a body left compressed could not pass
  // for the original.
  const std::string original(4000, 'k');
  kelo.search().handle("GET", "/v1/packed", [original](const RecordedRequest&) {
    Response reply;
    reply.body = testsupport::gzipped(original);
    // Not a type the server would compress again by itself.
    reply.contentType = "application/octet-stream";
    reply.headers = {{"Content-Encoding", "gzip"}};
    return reply;
  });
  URLRequest request(urlFor(kelo.search(), "/v1/packed"));
  // The caller sets the field itself, as the session does not add it by default.
  request.setValue("gzip", "Accept-Encoding");

  nettest::CompletionRecorder recorder(URLSession::shared()->delegateQueue());
  URLSession::shared()->dataTask(request, recorder.completion())->resume();
  ASSERT_TRUE(pumpUntil([&] { return recorder.done(); }));

  ASSERT_FALSE(recorder.outcome().error);
  EXPECT_EQ(recorder.body(), original);
  const auto received = kelo.search().requests();
  ASSERT_EQ(received.size(), 1U);
  // Handling gzip must not make the session add a second field beside the caller's.
  EXPECT_EQ(received.front().headerCount("Accept-Encoding"), 1U);
  EXPECT_EQ(received.front().header("Accept-Encoding"), "gzip");
}

TEST_F(URLSessionResponse, DownloadHandsOverAFileInCachesAndRemovesItAfterwards) {
  const std::string payload(300 * 1024, 'd');
  serve("/v1/archive", 200, payload);
  // The completion runs on the session's queue while the test waits on the main thread, so the
  // mutex guards the plain values. The atomic flag lets the wait poll without taking the lock.
  std::mutex mutex;
  std::optional<std::filesystem::path> location;
  std::string contents;
  std::optional<int> status;
  std::atomic<bool> done{false};
  URLSession::shared()
      ->downloadTask(URLRequest(urlFor(kelo.search(), "/v1/archive")),
                     [&](auto file, auto response, auto error) {
                       std::lock_guard lock(mutex);
                       EXPECT_FALSE(error);
                       location = file;
                       if (file) {
                         // The file has to be read inside the completion, because it is removed
                         // afterwards.
                         std::ifstream in(*file, std::ios::binary);
                         contents.assign(std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>());
                       }
                       if (response) status = response->statusCode();
                       // Set last and with the lock still held: a test that sees the flag and then
                       // locks waits until the completion has let go, and finds every value
                       // written.
                       done = true;
                     })
      ->resume();
  ASSERT_TRUE(pumpUntil([&] { return done.load(); }));

  std::lock_guard lock(mutex);
  ASSERT_TRUE(location);
  EXPECT_EQ(location->parent_path(), platform::DeviceDirectory::caches());
  EXPECT_EQ(contents, payload);
  EXPECT_EQ(status, 200);
  // The removal may come some time after the completion has returned, so the test polls for it
  // instead of checking once.
  EXPECT_TRUE(pumpUntil([&] { return !std::filesystem::exists(*location); }));
}

TEST_F(URLSessionResponse, ManyConcurrentRequestsEachGetTheirOwnReply) {
  kelo.search().handle("GET", "/v1/echo", [](const RecordedRequest& request) {
    Response reply;
    // A request that lost its number gets "?", which matches none of the expected bodies.
    reply.body = request.queryItem("n").value_or("?");
    reply.contentType = "text/plain";
    return reply;
  });
  constexpr int kRequests = 50;
  std::vector<nettest::CompletionRecorder> recorders;
  // All recorders exist before the first task starts, so the vector does not grow, and move them,
  // while completions are outstanding.
  for (int i = 0; i < kRequests; ++i) recorders.emplace_back(URLSession::shared()->delegateQueue());
  for (int i = 0; i < kRequests; ++i) {
    URLRequest request(urlFor(kelo.search(), "/v1/echo?n=" + std::to_string(i)));
    URLSession::shared()->dataTask(request, recorders[i].completion())->resume();
  }
  // Waits for all the tasks together, with a limit of its own to leave room for fifty requests.
  ASSERT_TRUE(pumpUntil(
      [&] { return std::all_of(recorders.begin(), recorders.end(), [](const auto& r) { return r.done(); }); },
      std::chrono::seconds(30)));
  for (int i = 0; i < kRequests; ++i) {
    EXPECT_FALSE(recorders[i].outcome().error) << i;
    // Recorder 7 must hold "7"; a reply delivered to the wrong task would show up as another
    // number.
    EXPECT_EQ(recorders[i].body(), std::to_string(i));
    EXPECT_EQ(recorders[i].calls(), 1);
  }
  // Fifty log entries for fifty tasks: none was sent twice or answered without the server.
  EXPECT_EQ(kelo.search().requests().size(), static_cast<std::size_t>(kRequests));
}

}  // namespace
