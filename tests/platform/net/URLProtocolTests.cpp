/*
 * Checks that a URLProtocol subclass can answer a session's requests in place of the network. A
 * class joins in through a configuration's protocolClasses or by global registration, its
 * canInitWithRequest claims a request, and its startLoading reports the response, the data and the
 * end through client(). The tests look only at what reaches the completion, and use the accounts
 * server's request log to tell whether the network was touched.
 */
#include <gtest/gtest.h>

#include <string>

#include "localkelo/LocalKelo.h"
#include "platform/net/URLError.h"
#include "platform/net/URLProtocol.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLSession.h"
#include "tests/platform/net/CompletionRecorder.h"
#include "tests/support/LocalKeloFixture.h"

using localkelo::RecordedRequest;
using localkelo::Response;
using platform::dataFromString;
using platform::net::HTTPURLResponse;
using platform::net::URLCacheStoragePolicy;
using platform::net::URLError;
using platform::net::URLProtocol;
using platform::net::URLProtocolClient;
using platform::net::URLRequest;
using platform::net::URLSession;
using platform::net::URLSessionConfiguration;

namespace {

// All three protocols below share this test, so when two of them compete only the way they were
// registered can decide the winner.
bool isCannedPath(const URLRequest& request) { return request.url().find("/canned/") != std::string::npos; }

// Answers canned requests in pieces, then keeps talking after its finish, which must be ignored.
class CannedProtocol : public URLProtocol {
 public:
  using URLProtocol::URLProtocol;
  static bool canInitWithRequest(const URLRequest& request) { return isCannedPath(request); }

  void startLoading() override {
    // The 203 differs from GlobalProtocol's 200, so the status alone tells which class answered.
    client().didReceiveResponse(HTTPURLResponse(request().url(), 203, {{"Content-Type", "text/plain"}}),
                                URLCacheStoragePolicy::notAllowed);
    client().didLoadData(dataFromString("from "));
    client().didLoadData(dataFromString("protocol"));
    client().didFinishLoading();
    // If either late call got through, the body would read "from protocol late", or an error or a
    // second completion would show up.
    client().didLoadData(dataFromString(" late"));
    client().didFailWithError(URLError::make(URLError::unknown));
  }
};

// Claims the same requests; it must lose to a class the session configuration names.
class GlobalProtocol : public URLProtocol {
 public:
  using URLProtocol::URLProtocol;
  static bool canInitWithRequest(const URLRequest& request) { return isCannedPath(request); }

  void startLoading() override {
    client().didReceiveResponse(HTTPURLResponse(request().url(), 200, {}), URLCacheStoragePolicy::allowed);
    client().didLoadData(dataFromString("global"));
    client().didFinishLoading();
  }
};

// Fails before any response or data, so the completion has nothing but the error to report.
class FailingProtocol : public URLProtocol {
 public:
  using URLProtocol::URLProtocol;
  static bool canInitWithRequest(const URLRequest& request) { return isCannedPath(request); }

  void startLoading() override {
    client().didFailWithError(URLError::make(URLError::notConnectedToInternet));
  }
};

class URLProtocolLoading : public testsupport::LocalKeloFixture {
 protected:
  // Global registrations outlive a test, and some tests here leave their class registered; without
  // this it would claim the canned paths of the next one.
  ~URLProtocolLoading() override { URLProtocol::resetRegisteredClasses(); }

  nettest::CompletionRecorder load(const std::shared_ptr<URLSession>& session, const std::string& path) {
    nettest::CompletionRecorder recorder(session->delegateQueue());
    session->dataTask(URLRequest(urlFor(kelo.accounts(), path)), recorder.completion())->resume();
    // A function that returns a value cannot use ASSERT, so a timeout is recorded here and the
    // recorder is returned unfinished.
    EXPECT_TRUE(pumpUntil([&] { return recorder.done(); }));
    return recorder;
  }
};

TEST_F(URLProtocolLoading, ConfigurationClassAnswersBeforeGlobalOnesAndWithoutTheNetwork) {
  URLProtocol::registerClass<GlobalProtocol>();
  auto configuration = URLSessionConfiguration::defaultSessionConfiguration();
  configuration.protocolClasses.push_back(URLProtocol::registration<CannedProtocol>());
  auto session = URLSession::sessionWithConfiguration(configuration);

  const auto recorder = load(session, "/canned/hello");
  const auto outcome = recorder.outcome();
  EXPECT_FALSE(outcome.error);
  EXPECT_EQ(recorder.body(), "from protocol");
  ASSERT_TRUE(outcome.response);
  EXPECT_EQ(outcome.response->statusCode(), 203);
  EXPECT_TRUE(outcome.ranOnSessionQueue);
  EXPECT_EQ(recorder.calls(), 1);
  // An empty log proves that the reply did not come from the server.
  EXPECT_TRUE(kelo.accounts().requests().empty());
}

TEST_F(URLProtocolLoading, GlobalClassServesTheSharedSessionUntilUnregistered) {
  // A real route on the same path: its "network" body shows when no protocol has claimed the
  // request.
  kelo.accounts().handle("GET", "/canned/hello", [](const RecordedRequest&) {
    Response reply;
    reply.body = "network";
    reply.contentType = "text/plain";
    return reply;
  });
  URLProtocol::registerClass<GlobalProtocol>();
  EXPECT_EQ(load(URLSession::shared(), "/canned/hello").body(), "global");
  EXPECT_TRUE(kelo.accounts().requests().empty());

  URLProtocol::unregisterClass<GlobalProtocol>();
  // The URL is the same as before, so only the unregistering can account for the change from
  // "global" to "network".
  EXPECT_EQ(load(URLSession::shared(), "/canned/hello").body(), "network");
  EXPECT_EQ(kelo.accounts().requests().size(), 1U);
}

TEST_F(URLProtocolLoading, ProtocolFailureReachesTheCompletion) {
  URLProtocol::registerClass<FailingProtocol>();
  const auto outcome = load(URLSession::shared(), "/canned/offline").outcome();
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(outcome.error->code, URLError::notConnectedToInternet);
  EXPECT_FALSE(outcome.data);
}

}  // namespace
