/*
 * Compares the requests a session puts on the wire, as the local server logged them, with what the
 * caller set. Each test fills in a URLRequest, sometimes along with session-wide fields, runs it
 * to completion and then reads the server's log. Counting a header as well as reading its value
 * catches fields that the transport adds or sends twice. The parameterized test repeats this for
 * different methods, bodies and ways of handing over the body.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "localkelo/LocalKelo.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/net/URLError.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLSession.h"
#include "tests/platform/net/CompletionRecorder.h"
#include "tests/support/LocalKeloFixture.h"

using localkelo::RecordedRequest;
using localkelo::Response;
using platform::dataFromString;
using platform::net::URLRequest;
using platform::net::URLSession;

namespace {

// What goes over the wire: exactly the caller's fields and body, and nothing the transport adds.
class URLSessionRequest : public testsupport::LocalKeloFixture {};

TEST_F(URLSessionRequest, GetSendsOnlyTheCallersFieldsAndTheQueryAsWritten) {
  kelo.accounts().handle("GET", "/v1/profile", [](const RecordedRequest&) {
    Response reply;
    reply.body = R"({"name":"Ann"})";
    reply.headers = {{"X-Reply-Id", "42"}};
    return reply;
  });
  URLRequest request(urlFor(kelo.accounts(), "/v1/profile?lang=en&q=a%20b"));
  request.setValue("Bearer token", "Authorization");

  nettest::CompletionRecorder recorder(URLSession::shared()->delegateQueue());
  URLSession::shared()->dataTask(request, recorder.completion())->resume();
  ASSERT_TRUE(pumpUntil([&] { return recorder.done(); }));

  const auto outcome = recorder.outcome();
  ASSERT_FALSE(outcome.error) << outcome.error->description();
  EXPECT_EQ(recorder.body(), R"({"name":"Ann"})");
  ASSERT_TRUE(outcome.response);
  EXPECT_EQ(outcome.response->statusCode(), 200);
  // The reply was sent with X-Reply-Id, so the lookup must ignore case.
  EXPECT_EQ(outcome.response->valueForHTTPHeaderField("x-reply-id"), "42");
  // The handler sets no content type, so this is the one the local server's Response carries by
  // default.
  EXPECT_EQ(outcome.response->mimeType(), "application/json");
  // The length of {"name":"Ann"} in bytes.
  EXPECT_EQ(outcome.response->expectedContentLength(), 14);

  const auto received = kelo.accounts().requests();
  ASSERT_EQ(received.size(), 1U);
  const auto& sent = received.front();
  EXPECT_EQ(sent.method, "GET");
  EXPECT_EQ(sent.path, "/v1/profile");
  // The escape must arrive untouched, neither decoded to a space nor escaped again to a%2520b.
  EXPECT_EQ(sent.query, "lang=en&q=a%20b");
  EXPECT_EQ(sent.header("Authorization"), "Bearer token");
  EXPECT_EQ(sent.headerCount("Authorization"), 1U);
  // Fields that HTTP libraries commonly add on their own; this caller set none of them.
  for (const char* absent :
       {"Content-Type", "Content-Length", "Expect", "User-Agent", "Accept", "Accept-Encoding"}) {
    EXPECT_EQ(sent.headerCount(absent), 0U) << absent;
  }
  EXPECT_TRUE(sent.body.empty());
}

// An unset optional means that the caller leaves the field out and the server must not see it. For
// the body, unset and empty are separate cases. A case with asUpload must have a body, because the
// test reads it without checking.
struct BodyCase {
  const char* name;
  const char* method;
  std::optional<std::string> body;
  std::optional<std::string> contentType;
  std::optional<std::string> accept;
  bool asUpload;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BodyCase; without it, failures would print the struct as raw bytes.
void PrintTo(const BodyCase& param, std::ostream* out) { *out << param.name; }

class URLSessionRequestBody : public URLSessionRequest, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(URLSessionRequestBody, SendsTheBodyWithOneContentLengthAndNoAddedFields) {
  const auto& param = GetParam();
  kelo.accounts().handle(param.method, "/v1/items", [](const RecordedRequest&) { return Response(); });
  URLRequest request(urlFor(kelo.accounts(), "/v1/items"));
  request.setHTTPMethod(param.method);
  if (param.contentType) request.setValue(*param.contentType, "Content-Type");
  if (param.accept) request.setValue(*param.accept, "Accept");

  nettest::CompletionRecorder recorder(URLSession::shared()->delegateQueue());
  // An upload task takes its body as an argument, a data task takes it from the request.
  if (param.asUpload) {
    URLSession::shared()->uploadTask(request, dataFromString(*param.body), recorder.completion())->resume();
  } else {
    // An empty body is still set, which is what separates PostWithEmptyBody from PostWithoutBody.
    if (param.body) request.setHTTPBody(dataFromString(*param.body));
    URLSession::shared()->dataTask(request, recorder.completion())->resume();
  }
  ASSERT_TRUE(pumpUntil([&] { return recorder.done(); }));
  ASSERT_FALSE(recorder.outcome().error);

  const auto received = kelo.accounts().requests();
  ASSERT_EQ(received.size(), 1U);
  const auto& sent = received.front();
  EXPECT_EQ(sent.method, param.method);
  // The log keeps the start of a large body; its length says the whole of it went.
  EXPECT_EQ(sent.body, param.body.value_or("").substr(0, localkelo::Server::kLoggedBodyBytes));
  // The header follows from whether a body was set, not from its size: JsonPost sends 7,
  // PostWithEmptyBody sends 0, and PostWithoutBody sends no Content-Length at all.
  if (param.body) {
    EXPECT_EQ(sent.headerCount("Content-Length"), 1U);
    EXPECT_EQ(sent.header("Content-Length"), std::to_string(param.body->size()));
  } else {
    EXPECT_EQ(sent.headerCount("Content-Length"), 0U);
  }
  EXPECT_EQ(sent.headerCount("Content-Type"), param.contentType ? 1U : 0U);
  // Comparing with the optional itself covers both cases: the same value, or absent on both sides.
  EXPECT_EQ(sent.header("Content-Type"), param.contentType);
  EXPECT_EQ(sent.headerCount("Accept"), param.accept ? 1U : 0U);
  EXPECT_EQ(sent.header("Accept"), param.accept);
  EXPECT_EQ(sent.headerCount("Expect"), 0U);
  EXPECT_EQ(sent.headerCount("User-Agent"), 0U);
  // The length is known up front, so the body must not go out chunked.
  EXPECT_EQ(sent.headerCount("Transfer-Encoding"), 0U);
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// made of characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(
    Cases, URLSessionRequestBody,
    ::testing::Values(
        BodyCase{"JsonPost", "POST", R"({"a":1})", "application/json", std::nullopt, false},
        BodyCase{"PostWithoutContentType", "POST", "a=1&b=2", std::nullopt, std::nullopt, false},
        BodyCase{"PostWithoutBody", "POST", std::nullopt, std::nullopt, std::nullopt, false},
        BodyCase{"PostWithEmptyBody", "POST", std::string(), std::nullopt, std::nullopt, false},
        // Large enough that a transport would otherwise ask the server to continue first.
        BodyCase{"LargePut", "PUT", std::string(2 * 1024 * 1024, 'x'), "text/plain", "application/json",
                 false},
        BodyCase{"UploadTask", "POST", "uploaded bytes", "application/octet-stream", std::nullopt, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(URLSessionRequest, SessionFieldsApplyUnlessTheRequestSetsItsOwn) {
  kelo.accounts().handle("GET", "/v1/ping", [](const RecordedRequest&) { return Response(); });
  auto configuration = platform::net::URLSessionConfiguration::defaultSessionConfiguration();
  configuration.httpAdditionalHeaders.set("X-Client", "session");
  configuration.httpAdditionalHeaders.set("Accept-Language", "en");
  auto session = URLSession::sessionWithConfiguration(configuration);
  URLRequest request(urlFor(kelo.accounts(), "/v1/ping"));
  // Written in another case than the session's X-Client on purpose: the two must count as one
  // field, with the request's value replacing the session's. Accept-Language has no rival and
  // passes through.
  request.setValue("request", "x-client");

  nettest::CompletionRecorder recorder(session->delegateQueue());
  session->dataTask(request, recorder.completion())->resume();
  ASSERT_TRUE(pumpUntil([&] { return recorder.done(); }));

  const auto received = kelo.accounts().requests();
  ASSERT_EQ(received.size(), 1U);
  EXPECT_EQ(received.front().headerCount("X-Client"), 1U);
  EXPECT_EQ(received.front().header("X-Client"), "request");
  EXPECT_EQ(received.front().header("Accept-Language"), "en");
}

TEST_F(URLSessionRequest, HeaderValuesWithLineBreaksAreRefusedNotSent) {
  URLRequest request(urlFor(kelo.accounts(), "/v1/ping"));
  // Sent as it is, the line break would end X-Note and turn the rest into a header field of its
  // own. The whole request must fail instead of going out with a changed value.
  request.setValue("a\r\nX-Injected: yes", "X-Note");

  nettest::CompletionRecorder recorder(URLSession::shared()->delegateQueue());
  URLSession::shared()->dataTask(request, recorder.completion())->resume();
  ASSERT_TRUE(pumpUntil([&] { return recorder.done(); }));

  ASSERT_TRUE(recorder.outcome().error);
  EXPECT_EQ(recorder.outcome().error->domain, platform::net::URLError::kDomain);
  EXPECT_FALSE(recorder.outcome().data);
  EXPECT_TRUE(kelo.accounts().requests().empty());
}

}  // namespace
