/*
 * Exercises the ways a task can end without a usable reply, from a failed handshake, a missing
 * route or a timeout to an oversized body, cancellation and an invalidated session. Simple cases
 * pass a request to failureOf, which runs it on the shared session and returns the error to
 * compare. Cases that need a task caught in flight park the server's handler on a Gate, wait for
 * it to arrive, and act while the reply is held. The server's request log shows whether a request
 * got as far as the server.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "localkelo/LocalKelo.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/IdleCondition.h"
#include "platform/net/NetworkRouting.h"
#include "platform/net/Reachability.h"
#include "platform/net/URLError.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLSession.h"
#include "tests/platform/net/CompletionRecorder.h"
#include "tests/platform/net/Gate.h"
#include "tests/support/LocalKeloFixture.h"

using namespace std::chrono_literals;
using localkelo::RecordedRequest;
using localkelo::Response;
using platform::IdleCondition;
using platform::net::NetworkRouting;
using platform::net::URLError;
using platform::net::URLRequest;
using platform::net::URLSession;
using platform::net::URLSessionTask;

namespace {

// A loopback port nothing listens on: bound by the system, then released.
int closedLoopbackPort() {
  const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  // The zeroed address leaves the port at 0, which asks the system to pick a free one; getsockname
  // then reads back its choice.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  EXPECT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  EXPECT_EQ(::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length), 0);
  ::close(probe);
  // The port is stored in network byte order. Port 8080, for example, would read as 36895 on a
  // little-endian machine without the conversion.
  return ntohs(address.sin_port);
}

// Gives the tests two tools: failureOf for a task that ends by itself, and holdingRoute for one
// that must still be running when the test acts on it.
class URLSessionFailure : public testsupport::LocalKeloFixture {
 protected:
  // Runs `request` on the shared session and returns the error it ended with.
  platform::Error failureOf(const URLRequest& request) {
    nettest::CompletionRecorder recorder(URLSession::shared()->delegateQueue());
    URLSession::shared()->dataTask(request, recorder.completion())->resume();
    // The function returns a value, so it can only use EXPECT; a wait that runs out is recorded
    // and the checks below still run.
    EXPECT_TRUE(pumpUntil([&] { return recorder.done(); }));
    const auto outcome = recorder.outcome();
    EXPECT_FALSE(outcome.data) << "a failed task hands over no data";
    EXPECT_FALSE(outcome.response);
    EXPECT_TRUE(outcome.error);
    // If the task wrongly succeeded, an empty Error is returned, so the caller's comparison fails
    // instead of an empty optional being read.
    return outcome.error.value_or(platform::Error());
  }

  // A route on the accounts server whose handler holds until the gate opens.
  std::shared_ptr<nettest::Gate> holdingRoute(const std::string& path) {
    auto gate = nettest::Gate::make();
    // The handler holds its own reference to the gate, so the gate lives as long as the route
    // does.
    kelo.accounts().handle("GET", path, [gate](const RecordedRequest&) {
      // Arrival is reported before the wait, which lets a test know that its request is inside the
      // handler.
      gate->arrive();
      // The limit bounds how long the server is held if the gate is not opened.
      gate->waitOpen(10s);
      return Response();
    });
    return gate;
  }
};

TEST_F(URLSessionFailure, ServerSignedByAnUntrustedAuthorityFailsVerification) {
  kelo.accounts().handle("GET", "/v1/ping", [](const RecordedRequest&) { return Response(); });
  // After the reset, routeServers makes the hosts reachable again, but the error expected below
  // shows that trust in their authority does not come back with them.
  NetworkRouting::shared().reset();
  routeServers();

  const auto error = failureOf(URLRequest(urlFor(kelo.accounts(), "/v1/ping")));
  EXPECT_EQ(error.domain, URLError::kDomain);
  EXPECT_EQ(error.code, URLError::serverCertificateUntrusted) << error.description();
  // The TLS handshake fails before any HTTP request is sent, so the server has nothing to log.
  EXPECT_TRUE(kelo.accounts().requests().empty());
}

TEST_F(URLSessionFailure, NothingListeningFailsToConnect) {
  // The name is mapped to the loopback address, so the failure comes from the closed port and not
  // from looking up the host.
  ASSERT_TRUE(NetworkRouting::shared().mapHost("closed.kelo.test", "127.0.0.1", closedLoopbackPort()));
  const auto error = failureOf(URLRequest("https://closed.kelo.test/v1/ping"));
  EXPECT_EQ(error.domain, URLError::kDomain);
  EXPECT_EQ(error.code, URLError::cannotConnectToHost) << error.description();
  EXPECT_FALSE(error.localizedDescription().empty());
}

// A phone without a route reaches no host until the route is back.
TEST_F(URLSessionFailure, WithoutARouteEveryTransferFailsAsNotConnected) {
  using platform::net::Reachability;
  // The route is served from the start, so the first failure cannot be blamed on the server, and
  // the retry at the end has something to reach.
  kelo.accounts().handle("GET", "/v1/ping", [](const RecordedRequest&) { return Response(); });
  // A destructor restores the route even when an ASSERT leaves the test early; otherwise later
  // tests in the same process would find themselves offline.
  struct RouteBack {
    ~RouteBack() { Reachability::reset(); }
  } routeBack;
  Reachability::setRoute(Reachability::Status::notReachable);

  const auto error = failureOf(URLRequest(urlFor(kelo.accounts(), "/v1/ping")));
  EXPECT_EQ(error.domain, URLError::kDomain);
  EXPECT_EQ(error.code, URLError::notConnectedToInternet) << error.description();
  EXPECT_EQ(error.localizedDescription(), "The Internet connection appears to be offline.");
  EXPECT_TRUE(kelo.accounts().requests().empty());

  Reachability::setRoute(Reachability::Status::viaWWAN);
  // The same shared session is used again: it must recover with the route, without being rebuilt.
  nettest::CompletionRecorder recorder(URLSession::shared()->delegateQueue());
  URLSession::shared()->dataTask(URLRequest(urlFor(kelo.accounts(), "/v1/ping")), recorder.completion())->resume();
  ASSERT_TRUE(pumpUntil([&] { return recorder.done(); }));
  EXPECT_FALSE(recorder.outcome().error);
  // Only the second request is logged, so the failed one was not kept and sent once the route came
  // back.
  EXPECT_EQ(kelo.accounts().requests().size(), 1u);
}

TEST_F(URLSessionFailure, SchemesOtherThanHttpAreUnsupported) {
  // failureOf also checks that no data and no response arrive, so nothing of a local file is
  // handed over.
  const auto error = failureOf(URLRequest("file:///etc/passwd"));
  EXPECT_EQ(error.code, URLError::unsupportedURL) << error.description();
}

TEST_F(URLSessionFailure, ServerSilentLongerThanTheTimeoutIntervalTimesOut) {
  auto gate = holdingRoute("/v1/slow");
  nettest::GateOpener opener(gate);
  URLRequest request(urlFor(kelo.accounts(), "/v1/slow"));
  // Long enough for the connection and handshake to finish on a busy machine, so that what runs
  // out is the server's silence.
  const auto timeout = 1s;
  request.setTimeoutInterval(timeout);

  // Taken before the task starts, so the measured time cannot come out shorter than a timeout that
  // begins counting later.
  const auto started = std::chrono::steady_clock::now();
  const auto error = failureOf(request);
  EXPECT_EQ(error.code, URLError::timedOut) << error.description();
  EXPECT_GE(std::chrono::steady_clock::now() - started, timeout);
  // Shows that the request had reached the handler, so the time ran out on the reply and not on
  // the connection.
  EXPECT_TRUE(gate->arrived());
}

// A session takes reply bodies up to its maximum; one byte more ends the task with a clear error
// and hands over nothing of the body.
TEST_F(URLSessionFailure, AReplyBodyPastTheSessionsMaximumFailsTheTask) {
  constexpr std::size_t kMaximum = 64 * 1024;
  kelo.accounts().handle("GET", "/v1/blob", [](const RecordedRequest& request) {
    Response reply;
    // The query names the body size, which lets one route serve every size in the loop.
    reply.body = std::string(std::stoul(request.queryItem("bytes").value()), 'x');
    reply.contentType = "application/octet-stream";
    return reply;
  });
  auto configuration = platform::net::URLSessionConfiguration::defaultSessionConfiguration();
  configuration.maximumResponseBodyBytes = kMaximum;
  const auto session = URLSession::sessionWithConfiguration(configuration);
  // With a maximum of 65536 bytes, a body of 65536 is accepted, 65537 is refused for a single
  // byte, and 1048576 lies far past the limit.
  for (const std::size_t bytes : {kMaximum, kMaximum + 1, 16 * kMaximum}) {
    // Adds the size to any failure message, since the three rounds share the same checks.
    SCOPED_TRACE(bytes);
    nettest::CompletionRecorder recorder(session->delegateQueue());
    session->dataTask(URLRequest(urlFor(kelo.accounts(), "/v1/blob?bytes=" + std::to_string(bytes))),
                      recorder.completion())
        ->resume();
    ASSERT_TRUE(pumpUntil([&] { return recorder.done(); }));
    const auto outcome = recorder.outcome();
    if (bytes <= kMaximum) {
      ASSERT_FALSE(outcome.error) << outcome.error->description();
      EXPECT_EQ(outcome.data->size(), bytes);
      continue;
    }
    EXPECT_FALSE(outcome.data);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->domain, URLError::kDomain);
    EXPECT_EQ(outcome.error->code, URLError::dataLengthExceedsMaximum);
    EXPECT_EQ(outcome.error->localizedDescription(), "The reply is larger than this session accepts.");
  }
}

TEST_F(URLSessionFailure, CancelEndsARunningTaskOnceWithCancelled) {
  auto gate = holdingRoute("/v1/held");
  nettest::GateOpener opener(gate);
  // With the main queue as delegate queue, the completion can run only while the test pumps. That
  // makes the canceling state below observable before the task turns completed.
  auto session = URLSession::sessionWithConfiguration(
      platform::net::URLSessionConfiguration::defaultSessionConfiguration(), nullptr,
      platform::DispatchQueue::main());
  nettest::CompletionRecorder recorder(session->delegateQueue());
  auto task = session->dataTask(URLRequest(urlFor(kelo.accounts(), "/v1/held")), recorder.completion());
  task->resume();
  EXPECT_EQ(task->state(), URLSessionTask::State::running);
  // Waiting for the handler makes sure that cancel meets a request already at the server.
  ASSERT_TRUE(pumpUntil([&] { return gate->arrived(); }));

  task->cancel();
  // The second call must change nothing; the count at the end would show an extra completion.
  task->cancel();
  EXPECT_EQ(task->state(), URLSessionTask::State::canceling);
  ASSERT_TRUE(pumpUntil([&] { return recorder.done(); }));
  ASSERT_TRUE(recorder.outcome().error);
  EXPECT_EQ(recorder.outcome().error->code, URLError::cancelled);
  EXPECT_EQ(task->state(), URLSessionTask::State::completed);

  // Let the server answer, then make sure the answer never reaches the cancelled task: a later
  // task on the same queue completes after anything the first one could still deliver.
  gate->open();
  kelo.accounts().handle("GET", "/v1/after", [](const RecordedRequest&) { return Response(); });
  nettest::CompletionRecorder later(session->delegateQueue());
  session->dataTask(URLRequest(urlFor(kelo.accounts(), "/v1/after")), later.completion())->resume();
  ASSERT_TRUE(pumpUntil([&] { return later.done(); }));
  // Runs whatever is still queued on the main queue, so that a stray second completion is counted.
  drainMain();
  EXPECT_EQ(recorder.calls(), 1);
}

TEST_F(URLSessionFailure, ATaskKeepsTheAppBusyFromResumeUntilItsCompletionHasRun) {
  auto gate = holdingRoute("/v1/held");
  nettest::GateOpener opener(gate);
  bool completedOnMain = false;
  auto task = URLSession::shared()->dataTask(
      URLRequest(urlFor(kelo.accounts(), "/v1/held")), [&completedOnMain](auto, auto, auto) {
        // The completion only posts to the main queue, so the flag is set when await returns only
        // if await also covers work that the completion left there. The flag is written and read
        // on the main thread alone.
        platform::DispatchQueue::main()->async([&completedOnMain] { completedOnMain = true; });
      });
  EXPECT_TRUE(IdleCondition::holds()) << "a task not yet resumed is not in flight";

  task->resume();
  ASSERT_TRUE(pumpUntil([&] { return gate->arrived(); }));
  // The handler has the request and its gate is closed, so the task is certain to be in flight
  // here.
  EXPECT_FALSE(IdleCondition::holds()) << "the server holds the reply";
  gate->open();
  EXPECT_TRUE(IdleCondition::await(10s));
  EXPECT_TRUE(completedOnMain);
}

TEST_F(URLSessionFailure, CancelBeforeResumeNeverReachesTheServer) {
  nettest::CompletionRecorder recorder(URLSession::shared()->delegateQueue());
  auto task =
      URLSession::shared()->dataTask(URLRequest(urlFor(kelo.accounts(), "/v1/ping")), recorder.completion());
  task->cancel();
  // Resuming a cancelled task must neither send it nor complete it a second time.
  task->resume();
  ASSERT_TRUE(pumpUntil([&] { return recorder.done(); }));
  EXPECT_EQ(recorder.outcome().error->code, URLError::cancelled);
  EXPECT_EQ(recorder.calls(), 1);
  EXPECT_TRUE(kelo.accounts().requests().empty());
}

TEST_F(URLSessionFailure, InvalidateAndCancelEndsRunningTasksAndRefusesNewOnes) {
  auto gate = holdingRoute("/v1/held");
  nettest::GateOpener opener(gate);
  auto session = URLSession::sessionWithConfiguration(
      platform::net::URLSessionConfiguration::defaultSessionConfiguration());
  nettest::CompletionRecorder running(session->delegateQueue());
  session->dataTask(URLRequest(urlFor(kelo.accounts(), "/v1/held")), running.completion())->resume();
  ASSERT_TRUE(pumpUntil([&] { return gate->arrived(); }));

  // Ends the held task although its gate is still closed, so the error cannot come from a reply.
  session->invalidateAndCancel();
  ASSERT_TRUE(pumpUntil([&] { return running.done(); }));
  EXPECT_EQ(running.outcome().error->code, URLError::cancelled);

  nettest::CompletionRecorder refused(session->delegateQueue());
  // A task made after the invalidation still gets its completion, with an error, so a caller is
  // not left waiting.
  session->dataTask(URLRequest(urlFor(kelo.accounts(), "/v1/held")), refused.completion())->resume();
  ASSERT_TRUE(pumpUntil([&] { return refused.done(); }));
  EXPECT_TRUE(refused.outcome().error);
  // The one entry is the held request; the refused task never got to the server.
  EXPECT_EQ(kelo.accounts().requests().size(), 1U);
}

}  // namespace
