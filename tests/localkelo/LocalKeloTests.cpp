#include <curl/curl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstddef>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "localkelo/CertificateAuthority.h"
#include "localkelo/HttpsServer.h"
#include "localkelo/LocalKelo.h"
#include "localkelo/search/SearchService.h"
#include "tests/support/Gzipped.h"
#include "tests/support/TricklingClient.h"

namespace localkelo {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Pair;
using ::testing::StartsWith;
using ::testing::UnorderedElementsAre;
using testsupport::TricklingClient;

constexpr auto kPatience = std::chrono::seconds(10);

// False when `condition` still does not hold after kPatience.
bool waitUntil(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

// One HTTPS request as a client makes it, the host name routed to the server's loopback port.
struct Call {
  std::string host;
  int port = 0;
  std::string trustedAuthorityPEM;
  std::string method;
  std::string target;
  std::vector<std::string> headers;
  std::optional<std::string> body;
  bool hangUpOnFirstData = false;
  long timeoutSeconds = 30;
  // Bytes a second the body is sent at, if bounded.
  curl_off_t sendRate = 0;
  // Set once the first bytes of the body are sent.
  std::atomic<bool>* bodyBegun = nullptr;
};

struct Exchange {
  CURLcode result = CURLE_OK;
  long status = 0;
  std::string headers;
  std::string body;
};

// The lines as the library takes them, each appended where the last one went: its own append walks
// the whole list every time, which for thousands of headers costs their number squared.
curl_slist* curlListOf(const std::vector<std::string>& lines) {
  curl_slist* first = nullptr;
  curl_slist* last = nullptr;
  for (const auto& line : lines) {
    curl_slist* const appended = curl_slist_append(last, line.c_str());
    if (appended == nullptr) break;
    last = last == nullptr ? appended : last->next;
    if (first == nullptr) first = last;
  }
  return first;
}

Exchange perform(const Call& call) {
  struct BodySink {
    std::string* body;
    bool hangUp;
  };
  Exchange exchange;
  BodySink sink{&exchange.body, call.hangUpOnFirstData};
  curl_slist* connectTo =
      curl_slist_append(nullptr, (call.host + ":443:127.0.0.1:" + std::to_string(call.port)).c_str());
  curl_slist* headers = curlListOf(call.headers);
  const std::string url = "https://" + call.host + call.target;
  curl_blob authority{const_cast<char*>(call.trustedAuthorityPEM.data()), call.trustedAuthorityPEM.size(),
                      CURL_BLOB_COPY};

  CURL* curl = curl_easy_init();
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_CONNECT_TO, connectTo);
  curl_easy_setopt(curl, CURLOPT_CAINFO_BLOB, &authority);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, call.method.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  if (call.body) {
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, call.body->data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(call.body->size()));
  }
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, call.timeoutSeconds);
  if (call.sendRate > 0) {
    curl_easy_setopt(curl, CURLOPT_MAX_SEND_SPEED_LARGE, call.sendRate);
    // The smallest the library allows: the body goes out evenly, not in long bursts.
    curl_easy_setopt(curl, CURLOPT_UPLOAD_BUFFERSIZE, 16L * 1024);
  }
  if (call.bodyBegun) {
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, call.bodyBegun);
    curl_easy_setopt(
        curl, CURLOPT_XFERINFOFUNCTION, +[](void* begun, curl_off_t, curl_off_t, curl_off_t, curl_off_t sent) {
          if (sent > 0) static_cast<std::atomic<bool>*>(begun)->store(true);
          return 0;
        });
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  }
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &exchange.headers);
  curl_easy_setopt(
      curl, CURLOPT_HEADERFUNCTION, +[](char* data, size_t size, size_t count, void* target) {
        static_cast<std::string*>(target)->append(data, size * count);
        return size * count;
      });
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(
      curl, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* target) {
        auto* bodySink = static_cast<BodySink*>(target);
        bodySink->body->append(data, size * count);
        return bodySink->hangUp ? size_t{0} : size * count;
      });
  exchange.result = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &exchange.status);
  curl_easy_cleanup(curl);
  curl_slist_free_all(headers);
  curl_slist_free_all(connectTo);
  return exchange;
}

Call callTo(const LocalKelo& kelo, const Server& server, std::string method, std::string target) {
  Call call;
  call.host = server.hostName();
  call.port = server.port();
  call.trustedAuthorityPEM = kelo.certificateAuthorityPEM();
  call.method = std::move(method);
  call.target = std::move(target);
  return call;
}

// Connections to a server on 127.0.0.1 whose clients never send a byte, opened one after another.
class SilentConnections {
 public:
  // Throws std::runtime_error when one cannot be opened.
  SilentConnections(int port, std::size_t count) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    while (sockets_.size() < count) {
      const int opened = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      if (opened < 0) throw std::runtime_error("no socket for a silent connection");
      sockets_.push_back(opened);
      if (::connect(opened, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        throw std::runtime_error("a silent connection cannot reach port " + std::to_string(port));
      }
    }
  }
  ~SilentConnections() {
    for (const int open : sockets_) ::close(open);
  }
  SilentConnections(const SilentConnections&) = delete;
  SilentConnections& operator=(const SilentConnections&) = delete;

  // Whether the server has closed the connection opened `at`-th, from what it shows without waiting.
  bool closedByServer(std::size_t at) const {
    pollfd watched{sockets_.at(at), POLLIN, 0};
    if (::poll(&watched, 1, 0) <= 0) return false;
    char byte = 0;
    const auto received = ::recv(watched.fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return received == 0 || (received < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
  }

 private:
  std::vector<int> sockets_;
};

class LocalKeloTest : public ::testing::Test {
 protected:
  LocalKelo kelo;
};

TEST_F(LocalKeloTest, EachServerAnswersHealthOverVerifiedTls) {
  const std::vector<std::string> hosts = {LocalKelo::kAccountsHost, LocalKelo::kSearchHost,
                                          LocalKelo::kAnalyticsHost};
  ASSERT_EQ(kelo.servers().size(), hosts.size());
  for (std::size_t i = 0; i < hosts.size(); ++i) {
    Server& server = *kelo.servers()[i];
    SCOPED_TRACE(hosts[i]);
    EXPECT_EQ(server.hostName(), hosts[i]);
    EXPECT_EQ(server.baseURL(), "https://" + hosts[i]);

    const Exchange exchange = perform(callTo(kelo, server, "GET", "/health"));
    ASSERT_EQ(exchange.result, CURLE_OK) << curl_easy_strerror(exchange.result);
    EXPECT_EQ(exchange.status, 200);
    EXPECT_EQ(exchange.body, R"({"status":"ok"})");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].header("Host"), hosts[i]);
  }
  EXPECT_EQ(&kelo.accounts(), kelo.servers()[0]);
  EXPECT_EQ(&kelo.search(), kelo.servers()[1]);
  EXPECT_EQ(&kelo.analytics(), kelo.servers()[2]);
}

TEST_F(LocalKeloTest, LogsEachRequestAsSentBeforeItsHandlerRuns) {
  std::atomic<std::size_t> loggedWhenHandled = 0;
  kelo.accounts().handle("POST", "/v1/devices", [&](const RecordedRequest&) {
    loggedWhenHandled = kelo.accounts().requests().size();
    return Response{201, "created", "text/plain", {{"X-Reply", "yes"}}};
  });
  Call call = callTo(kelo, kelo.accounts(), "POST", "/v1/devices?name=caf%C3%A9+phone&flag");
  // An empty "Accept:" stops the client from adding its own.
  call.headers = {"Accept:",          "Content-Type: application/json",
                  "X-Request-ID: 42", "x-lower-case: kept",
                  "X-Twice: one",     "X-Twice: two"};
  call.body = R"({"model":"x"})";

  const Exchange exchange = perform(call);

  ASSERT_EQ(exchange.result, CURLE_OK) << curl_easy_strerror(exchange.result);
  EXPECT_EQ(exchange.status, 201);
  EXPECT_EQ(exchange.body, "created");
  EXPECT_THAT(exchange.headers, HasSubstr("X-Reply: yes\r\n"));
  EXPECT_THAT(exchange.headers, HasSubstr("Content-Type: text/plain\r\n"));
  EXPECT_EQ(loggedWhenHandled, 1u);
  const auto requests = kelo.accounts().requests();
  ASSERT_EQ(requests.size(), 1u);
  const RecordedRequest& request = requests[0];
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.path, "/v1/devices");
  EXPECT_EQ(request.query, "name=caf%C3%A9+phone&flag");
  EXPECT_EQ(request.queryItem("name"), "caf\xC3\xA9+phone");
  EXPECT_EQ(request.body, R"({"model":"x"})");
  EXPECT_THAT(
      request.headers,
      UnorderedElementsAre(Pair("Host", "accounts.kelo.test"), Pair("Content-Type", "application/json"),
                           Pair("Content-Length", "13"), Pair("X-Request-ID", "42"),
                           Pair("x-lower-case", "kept"), Pair("X-Twice", "one"), Pair("X-Twice", "two")));
  std::vector<std::string> twice;
  for (const auto& [name, value] : request.headers) {
    if (name == "X-Twice") twice.push_back(value);
  }
  EXPECT_THAT(twice, ElementsAre("one", "two"));
}

TEST_F(LocalKeloTest, UnknownRouteIsNotFoundAndStillLogged) {
  const Exchange exchange = perform(callTo(kelo, kelo.search(), "DELETE", "/v1/missing?id=7"));

  ASSERT_EQ(exchange.result, CURLE_OK) << curl_easy_strerror(exchange.result);
  EXPECT_EQ(exchange.status, 404);
  EXPECT_THAT(exchange.headers, HasSubstr("Content-Type: application/json"));
  EXPECT_THAT(exchange.body, HasSubstr(R"("path":"/v1/missing")"));
  const auto requests = kelo.search().requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "DELETE");
  EXPECT_EQ(requests[0].path, "/v1/missing");
  EXPECT_EQ(requests[0].query, "id=7");

  kelo.search().clearRequests();
  EXPECT_TRUE(kelo.search().requests().empty());
}

// A large upload reaches its handler whole; the log keeps only the start of each body, and only as
// many of them as fit its bytes, the latest first.
TEST_F(LocalKeloTest, TheLogKeepsTheStartOfALargeBodyAndTheHandlerHasItAll) {
  const std::string upload(4 * 1024 * 1024, 'u');
  kelo.analytics().handle("POST", "/v1/upload", [](const RecordedRequest& request) {
    return Response{200, std::to_string(request.body.size()), "text/plain", {}};
  });
  auto call = callTo(kelo, kelo.analytics(), "POST", "/v1/upload");
  // An empty "Expect:" sends the body at once, without waiting for the server's go-ahead.
  call.headers = {"Content-Type: application/octet-stream", "Expect:"};
  call.body = upload;

  for (int sent = 0; sent < 3; ++sent) {
    const Exchange exchange = perform(call);
    ASSERT_EQ(exchange.result, CURLE_OK) << curl_easy_strerror(exchange.result);
    EXPECT_EQ(exchange.status, 200);
    EXPECT_EQ(exchange.body, std::to_string(upload.size()));
  }

  const auto requests = kelo.analytics().requests();
  ASSERT_EQ(requests.size(), 3u);
  for (const auto& request : requests) {
    EXPECT_EQ(request.body, upload.substr(0, Server::kLoggedBodyBytes));
    EXPECT_EQ(request.header("Content-Length"), std::to_string(upload.size()));
  }
}

// The answer log holds what left the server: a client that accepts gzip gets a large JSON answer
// compressed, one that does not gets it plain.
TEST_F(LocalKeloTest, AnswersAreLoggedAsTheyLeftCompressionIncluded) {
  Response big;
  big.body = "{\"text\":\"" + std::string(4096, 'a') + "\"}";
  kelo.search().handle("GET", "/v1/big", [big](const RecordedRequest&) { return big; });
  auto compressed = callTo(kelo, kelo.search(), "GET", "/v1/big");
  compressed.headers = {"Accept-Encoding: gzip"};
  ASSERT_EQ(perform(compressed).status, 200);
  ASSERT_EQ(perform(callTo(kelo, kelo.search(), "GET", "/v1/big")).status, 200);
  waitUntil([&] { return kelo.search().answers().size() >= 2; });

  const auto answers = kelo.search().answers();
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].path, "/v1/big");
  EXPECT_EQ(answers[0].status, 200);
  EXPECT_EQ(answers[0].header("content-encoding"), "gzip");
  EXPECT_EQ(answers[1].header("Content-Encoding"), std::nullopt);
}

struct RouteCase {
  const char* method;
  const char* target;
  long status;
  const char* body;
};

// A path ending in "*" answers what starts with it, unless an exact route or a longer prefix does.
TEST_F(LocalKeloTest, RoutesByExactMethodAndPathOrPrefixAndTheLatestRegistration) {
  const auto answering = [](std::string text) {
    return [text](const RecordedRequest&) { return Response{200, text, "text/plain", {}}; };
  };
  Server& accounts = kelo.accounts();
  accounts.handle("GET", "/v1/item", answering("first"));
  accounts.handle("POST", "/v1/item", answering("posted"));
  accounts.handle("GET", "/v1/item", answering("replaced"));
  accounts.handle("GET", "/health", answering("overridden"));
  accounts.handle("GET", "/files/*", answering("files"));
  accounts.handle("GET", "/files/big/*", answering("big"));
  accounts.handle("GET", "/files/readme", answering("readme"));

  const RouteCase cases[] = {
      {"GET", "/v1/item", 200, "replaced"},      {"GET", "/v1/item?x=1", 200, "replaced"},
      {"POST", "/v1/item", 200, "posted"},       {"PUT", "/v1/item", 404, nullptr},
      {"GET", "/v1/item/", 404, nullptr},        {"GET", "/V1/ITEM", 404, nullptr},
      {"GET", "/v1/it%65m", 404, nullptr},       {"GET", "/health", 200, "overridden"},
      {"GET", "/files/a.png", 200, "files"},     {"GET", "/files/a%20b/c?x=1", 200, "files"},
      {"GET", "/files/", 200, "files"},          {"GET", "/files/big/one", 200, "big"},
      {"GET", "/files/bigger", 200, "files"},    {"GET", "/files/readme", 200, "readme"},
      {"GET", "/files", 404, nullptr},           {"POST", "/files/a.png", 404, nullptr},
      {"GET", "/filesystem", 404, nullptr},      {"GET", "/v1/*", 404, nullptr},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(std::string(testCase.method) + " " + testCase.target);
    const Exchange exchange = perform(callTo(kelo, accounts, testCase.method, testCase.target));
    ASSERT_EQ(exchange.result, CURLE_OK) << curl_easy_strerror(exchange.result);
    EXPECT_EQ(exchange.status, testCase.status);
    if (testCase.body) {
      EXPECT_EQ(exchange.body, testCase.body);
    }
  }
  EXPECT_EQ(accounts.requests().size(), std::size(cases));
}

// The next answers of a route, set aside, answer its next requests in turn; the route answers after
// them, and other methods and paths are answered by their own routes meanwhile.
TEST_F(LocalKeloTest, NextAnswersComeBeforeTheRouteAnswersAgain) {
  Server& accounts = kelo.accounts();
  accounts.handle("GET", "/v1/item", [](const RecordedRequest&) { return Response{200, "item", "text/plain", {}}; });
  accounts.handle("GET", "/v1/other", [](const RecordedRequest&) { return Response{200, "other", "text/plain", {}}; });
  accounts.answerNext("GET", "/v1/item",
                      {Response{500, "broken", "text/plain", {}}, Response{200, "<html>", "text/html", {}}});
  accounts.answerNext("GET", "/v1/o*", {Response{503, "later", "text/plain", {}}});
  struct Call {
    const char* method;
    const char* target;
    int status;
    const char* body;
  };
  const Call calls[] = {{"POST", "/v1/item", 404, nullptr}, {"GET", "/v1/item", 500, "broken"},
                        {"GET", "/v1/other", 503, "later"},  {"GET", "/v1/item", 200, "<html>"},
                        {"GET", "/v1/item", 200, "item"},    {"GET", "/v1/other", 200, "other"}};
  for (const auto& [method, target, status, body] : calls) {
    const Exchange exchange = perform(callTo(kelo, accounts, method, target));
    ASSERT_EQ(exchange.result, CURLE_OK) << curl_easy_strerror(exchange.result);
    EXPECT_EQ(exchange.status, status) << method << " " << target;
    if (body) {
      EXPECT_EQ(exchange.body, body) << method << " " << target;
    }
  }
  EXPECT_EQ(accounts.requests().size(), std::size(calls));
}

TEST_F(LocalKeloTest, FailingHandlerAnswers500AndTheServerKeepsServing) {
  kelo.analytics().handle("POST", "/v1/batch", [](const RecordedRequest&) -> Response {
    throw std::runtime_error("batch store broke");
  });

  const Exchange failed = perform(callTo(kelo, kelo.analytics(), "POST", "/v1/batch"));
  const Exchange next = perform(callTo(kelo, kelo.analytics(), "GET", "/health"));

  ASSERT_EQ(failed.result, CURLE_OK) << curl_easy_strerror(failed.result);
  EXPECT_EQ(failed.status, 500);
  EXPECT_THAT(failed.body, HasSubstr("batch store broke"));
  ASSERT_EQ(next.result, CURLE_OK) << curl_easy_strerror(next.result);
  EXPECT_EQ(next.status, 200);
}

TEST_F(LocalKeloTest, StreamDeliversEveryChunkInOrder) {
  std::promise<std::vector<bool>> writes;
  kelo.search().handleStream(
      "GET", "/v1/stream", "text/event-stream", [&](const RecordedRequest&, StreamWriter& out) {
        std::vector<bool> results;
        for (const char* event : {"data: one\n\n", "", "data: two\n\n", "data: three\n\n"}) {
          results.push_back(out.write(event));
        }
        writes.set_value(results);
      });

  const Exchange exchange = perform(callTo(kelo, kelo.search(), "GET", "/v1/stream?q=kelo"));

  ASSERT_EQ(exchange.result, CURLE_OK) << curl_easy_strerror(exchange.result);
  EXPECT_EQ(exchange.status, 200);
  EXPECT_THAT(exchange.headers, HasSubstr("Transfer-Encoding: chunked\r\n"));
  EXPECT_THAT(exchange.headers, HasSubstr("Content-Type: text/event-stream\r\n"));
  EXPECT_EQ(exchange.body, "data: one\n\ndata: two\n\ndata: three\n\n");
  EXPECT_THAT(writes.get_future().get(), ElementsAre(true, true, true, true));
  ASSERT_EQ(kelo.search().requests().size(), 1u);
  EXPECT_EQ(kelo.search().requests()[0].query, "q=kelo");
}

TEST_F(LocalKeloTest, StreamHandlerEndsWhenTheClientHangsUp) {
  std::promise<void> handlerEnded;
  kelo.search().handleStream("GET", "/v1/stream", "text/event-stream",
                             [&](const RecordedRequest&, StreamWriter& out) {
                               while (out.write("data: tick\n\n")) {
                               }
                               handlerEnded.set_value();
                             });
  Call call = callTo(kelo, kelo.search(), "GET", "/v1/stream");
  call.hangUpOnFirstData = true;

  const Exchange exchange = perform(call);

  EXPECT_EQ(exchange.result, CURLE_WRITE_ERROR);
  EXPECT_EQ(handlerEnded.get_future().wait_for(kPatience), std::future_status::ready);
}

TEST_F(LocalKeloTest, StreamCutByAFailingHandlerDoesNotEndAsComplete) {
  kelo.search().handleStream("GET", "/v1/stream", "text/event-stream",
                             [](const RecordedRequest&, StreamWriter& out) {
                               out.write("data: one\n\n");
                               throw std::runtime_error("index went away");
                             });

  const Exchange exchange = perform(callTo(kelo, kelo.search(), "GET", "/v1/stream"));

  EXPECT_NE(exchange.result, CURLE_OK);
  EXPECT_EQ(exchange.body, "data: one\n\n");
}

// The preparation adds the route the request that triggers it takes.
TEST_F(LocalKeloTest, PreparationRunsOnceBeforeTheNextRequestIsRouted) {
  std::atomic<int> preparations = 0;
  Server& search = kelo.search();
  search.prepareBeforeNextRequest([&] {
    ++preparations;
    search.handle("GET", "/v1/seeded", [](const RecordedRequest&) {
      return Response{200, "seeded", "text/plain", {}};
    });
  });
  EXPECT_EQ(preparations, 0);

  const Exchange first = perform(callTo(kelo, search, "GET", "/v1/seeded"));
  const Exchange second = perform(callTo(kelo, search, "GET", "/v1/seeded"));

  ASSERT_EQ(first.result, CURLE_OK) << curl_easy_strerror(first.result);
  EXPECT_EQ(first.body, "seeded");
  EXPECT_EQ(second.body, "seeded");
  EXPECT_EQ(preparations, 1);
}

TEST_F(LocalKeloTest, WithdrawnOrFailingPreparationLeavesRequestsServed) {
  std::atomic<int> preparations = 0;
  kelo.search().prepareBeforeNextRequest([&] { ++preparations; });
  kelo.search().prepareBeforeNextRequest({});
  EXPECT_EQ(perform(callTo(kelo, kelo.search(), "GET", "/health")).status, 200);
  EXPECT_EQ(preparations, 0);

  kelo.search().prepareBeforeNextRequest([&]() -> void {
    ++preparations;
    throw std::runtime_error("seed store broke");
  });
  EXPECT_EQ(perform(callTo(kelo, kelo.search(), "GET", "/health")).status, 200);
  EXPECT_EQ(perform(callTo(kelo, kelo.search(), "GET", "/health")).status, 200);
  EXPECT_EQ(preparations, 1);
}

struct TrustCase {
  const char* name;
  const char* host;
  bool trustsLocalAuthority;
  CURLcode expected;
};

TEST_F(LocalKeloTest, CertificateIsTrustedOnlyThroughTheLocalAuthorityAndForItsNames) {
  const CertificateAuthority otherAuthority;
  const TrustCase cases[] = {
      {"wildcard name", "devices.kelo.test", true, CURLE_OK},
      {"localhost", "localhost", true, CURLE_OK},
      {"loopback address", "127.0.0.1", true, CURLE_OK},
      {"client trusting another authority", "accounts.kelo.test", false, CURLE_PEER_FAILED_VERIFICATION},
      {"name outside the certificate", "accounts.kelo.example", true, CURLE_PEER_FAILED_VERIFICATION},
      {"name two levels below the wildcard", "a.b.kelo.test", true, CURLE_PEER_FAILED_VERIFICATION},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    kelo.accounts().clearRequests();
    Call call = callTo(kelo, kelo.accounts(), "GET", "/health");
    call.host = testCase.host;
    if (!testCase.trustsLocalAuthority) call.trustedAuthorityPEM = otherAuthority.certificatePEM();

    const Exchange exchange = perform(call);

    EXPECT_EQ(exchange.result, testCase.expected) << curl_easy_strerror(exchange.result);
    EXPECT_EQ(kelo.accounts().requests().size(), testCase.expected == CURLE_OK ? 1u : 0u);
  }
}

TEST(LocalKeloLifetime, StoppingEndsAnOpenStreamInsteadOfWaitingForIt) {
  auto kelo = std::make_unique<LocalKelo>();
  std::promise<void> streaming;
  kelo->search().handleStream("GET", "/v1/stream", "text/event-stream",
                              [&](const RecordedRequest&, StreamWriter& out) {
                                if (!out.write("data: first\n\n")) return;
                                streaming.set_value();
                                while (out.write("data: more\n\n")) {
                                }
                              });
  const Call call = callTo(*kelo, kelo->search(), "GET", "/v1/stream");
  Exchange exchange;
  std::thread client([&] { exchange = perform(call); });
  const bool started = streaming.get_future().wait_for(kPatience) == std::future_status::ready;

  const auto stopStarted = std::chrono::steady_clock::now();
  kelo.reset();
  const auto stopTook = std::chrono::steady_clock::now() - stopStarted;
  client.join();

  EXPECT_TRUE(started);
  // Far below the client's own time-out, which would end the stream anyway.
  EXPECT_LT(stopTook, kPatience);
  EXPECT_NE(exchange.result, CURLE_OK);
  EXPECT_THAT(exchange.body, StartsWith("data: first\n\n"));
}

// Requests whose heads pass the bound are refused before they are read whole, however their bytes
// are spread over lines; a head under it is served and logged whole. The server serves on.
struct HeadCase {
  const char* name;
  std::size_t headers;
  std::size_t valueBytes;
  long status;
};

TEST_F(LocalKeloTest, AHeadOfHeadersPastItsBoundIsRefusedAsTooLarge) {
  const HeadCase cases[] = {
      {"many short lines", 20'000, 1, 431},
      {"a few long lines", 12, 7'000, 431},
      {"lines under the bound", 1'000, 40, 200},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    kelo.accounts().clearRequests();
    Call call = callTo(kelo, kelo.accounts(), "GET", "/health");
    for (std::size_t at = 0; at < testCase.headers; ++at) {
      call.headers.push_back("X-Filler-" + std::to_string(at) + ": " + std::string(testCase.valueBytes, 'f'));
    }

    const Exchange exchange = perform(call);

    ASSERT_EQ(exchange.result, CURLE_OK) << curl_easy_strerror(exchange.result);
    EXPECT_EQ(exchange.status, testCase.status) << exchange.body;
    const auto logged = kelo.accounts().requests();
    if (testCase.status == 431) {
      EXPECT_TRUE(logged.empty());
    } else {
      ASSERT_EQ(logged.size(), 1u);
      EXPECT_EQ(logged[0].headerCount("X-Filler-999"), 1u);
    }
    EXPECT_EQ(perform(callTo(kelo, kelo.accounts(), "GET", "/health")).status, 200);
  }
}

// What a server keeps of requests counts what each header costs to keep, not only its text:
// requests of many short headers pile up neither in the log nor in what the search server keeps of
// contact-photo requests.
using KeptHeaders = std::vector<std::vector<std::pair<std::string, std::string>>>;

struct KeptHeadersCase {
  const char* name;
  const char* target;
  long status;
  std::function<KeptHeaders(LocalKelo&)> kept;
};

TEST_F(LocalKeloTest, NoMoreOfManyHeaderRequestsIsKeptThanItsBytesHold) {
  // Each request costs about half a megabyte to keep: together some 12 megabytes.
  constexpr std::size_t kSent = 24;
  constexpr std::size_t kHeaders = 8'000;
  // More than the few megabytes the log keeps, less than all it was sent would cost.
  constexpr std::size_t kKeptCostLimit = 10 * 1024 * 1024;
  const KeptHeadersCase cases[] = {
      {"the log", "/health", 200,
       [](LocalKelo& servers) {
         KeptHeaders kept;
         for (const auto& request : servers.search().requests()) kept.push_back(request.headers);
         return kept;
       }},
      {"contact-photo requests", "/file/download?ID=7", 401,
       [](LocalKelo& servers) { return servers.searchService().contactPhotoRequestHeaders(); }},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    Call call = callTo(kelo, kelo.search(), "GET", testCase.target);
    for (std::size_t at = 0; at < kHeaders; ++at) call.headers.push_back("H: " + std::to_string(at % 10));

    for (std::size_t sent = 0; sent < kSent; ++sent) ASSERT_EQ(perform(call).status, testCase.status);

    const auto kept = testCase.kept(kelo);
    std::size_t keptCost = 0;
    for (const auto& headers : kept) {
      for (const auto& [name, value] : headers) {
        keptCost += sizeof(std::pair<std::string, std::string>) + name.size() + value.size();
      }
    }
    EXPECT_LT(kept.size(), kSent);
    EXPECT_LE(keptCost, kKeptCostLimit);
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(std::ranges::count(kept.back(), std::string("H"), &std::pair<std::string, std::string>::first),
              kHeaders);
  }
}

// A body is bounded as the handler gets it: chunks that go on past the bound, or a small body that
// inflates past it, are refused before they are kept whole; within it, both reach the handler.
struct BodyCase {
  const char* name;
  const char* encoding;
  std::size_t bytes;
  long status;
};

TEST_F(LocalKeloTest, ABodyPastItsBoundIsRefusedHoweverItIsSent) {
  constexpr std::size_t kBound = 16 * 1024 * 1024;
  std::atomic<std::size_t> handled = 0;
  kelo.analytics().handle("POST", "/v1/upload", [&](const RecordedRequest& request) {
    handled = request.body.size();
    return Response{200, std::to_string(request.body.size()), "text/plain", {}};
  });
  const BodyCase cases[] = {
      {"chunks past the bound", "Transfer-Encoding: chunked", kBound + 1, 413},
      {"gzip inflating past the bound", "Content-Encoding: gzip", kBound + 1, 413},
      {"chunks within the bound", "Transfer-Encoding: chunked", 1024 * 1024, 200},
      {"gzip within the bound", "Content-Encoding: gzip", kBound, 200},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    handled = 0;
    const std::string plain(testCase.bytes, 'z');
    Call call = callTo(kelo, kelo.analytics(), "POST", "/v1/upload");
    call.headers = {"Content-Type: application/octet-stream", "Expect:", testCase.encoding};
    const bool gzip = std::string_view(testCase.encoding) == "Content-Encoding: gzip";
    call.body = gzip ? testsupport::gzipped(plain) : plain;

    const Exchange exchange = perform(call);

    ASSERT_EQ(exchange.result, CURLE_OK) << curl_easy_strerror(exchange.result);
    EXPECT_EQ(exchange.status, testCase.status) << exchange.body;
    EXPECT_EQ(handled, testCase.status == 200 ? testCase.bytes : 0u);
  }
  EXPECT_EQ(perform(callTo(kelo, kelo.analytics(), "GET", "/health")).status, 200);
}

// What the library reads after a head is bounded, however fast it comes: a chunk's size line or the
// line after the last chunk that goes on, and a body the server will not take that goes on, are
// refused as too large without being read whole. The server serves on.
struct AfterHeadCase {
  const char* name;
  std::string opening;
};

TEST_F(LocalKeloTest, WhatFollowsAHeadPastItsBoundsIsRefusedAsTooLarge) {
  auto handled = std::make_shared<std::atomic<bool>>(false);
  kelo.analytics().handle("POST", "/v1/upload", [handled](const RecordedRequest&) {
    *handled = true;
    return Response{};
  });
  // Far longer than a header line may be; past the 16 MB of a body and what framing may add to it.
  constexpr std::size_t kLongLine = 64 * 1024;
  constexpr std::size_t kLongBody = 20 * 1024 * 1024;
  const std::string head = "POST /v1/upload HTTP/1.1\r\nHost: analytics.kelo.test\r\n";
  const std::string chunked = head + "Transfer-Encoding: chunked\r\n\r\n";
  const AfterHeadCase cases[] = {
      {"a chunk extension", chunked + "1;" + std::string(kLongLine, 'e')},
      {"a line after the last chunk", chunked + "1\r\nx\r\n0\r\n" + std::string(kLongLine, 't')},
      {"a body longer than the server takes",
       head + "Content-Length: 1000000000000\r\n\r\n" + std::string(kLongBody, 'b')},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    kelo.analytics().clearRequests();
    // Goes on as it began, a byte at a time, until the server answers.
    TricklingClient client(kelo.analytics().port(), testCase.opening);

    EXPECT_TRUE(client.serverEndedWithin(kPatience));
    EXPECT_THAT(client.answerStart(), StartsWith("HTTP/1.1 413 "));
    EXPECT_TRUE(kelo.analytics().requests().empty());
    EXPECT_FALSE(*handled);
    EXPECT_EQ(perform(callTo(kelo, kelo.analytics(), "GET", "/health")).status, 200);
  }
}

// Framing that HTTP/1.1 allows within those bounds, a chunk's extensions and fields after the last
// chunk, is taken: the body reaches the handler as its chunks carry it, and the fields are dropped.
// Framing it does not allow is still refused.
struct ChunkFramingCase {
  const char* name;
  const char* chunks;
  const char* answer;
};

TEST_F(LocalKeloTest, ChunkExtensionsAndTrailersAreTakenAndBrokenFramingRefused) {
  kelo.analytics().handle("POST", "/v1/upload", [](const RecordedRequest& request) {
    return Response{200, request.body, "text/plain", {}};
  });
  const ChunkFramingCase cases[] = {
      {"extensions and a trailer", "5;a=b\r\nhello\r\n0;z=1\r\nX-Trailer: 1\r\n\r\n", "HTTP/1.1 200 "},
      {"a quoted extension, spaces and two trailers",
       "2 ;a=\"b;\\\"c\" ; d\r\nhe\r\n3;e\r\nllo\r\n0\r\nX-One: 1\r\nX-Two: 2\r\n\r\n", "HTTP/1.1 200 "},
      {"leading zeros", "0005\r\nhello\r\n000\r\n\r\n", "HTTP/1.1 200 "},
      {"plain chunks", "2\r\nhe\r\n3\r\nllo\r\n0\r\n\r\n", "HTTP/1.1 200 "},
      {"a chunk longer than its size", "3;a=b\r\nhello\r\n0\r\n\r\n", "HTTP/1.1 400 "},
      {"a size that is no number", "zz;a=b\r\nhello\r\n0\r\n\r\n", "HTTP/1.1 400 "},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    kelo.analytics().clearRequests();
    TricklingClient client(kelo.analytics().port(),
                           std::string("POST /v1/upload HTTP/1.1\r\nHost: analytics.kelo.test\r\n"
                                       "Transfer-Encoding: chunked\r\n\r\n") +
                               testCase.chunks);

    ASSERT_TRUE(client.serverEndedWithin(kPatience));
    EXPECT_THAT(client.answerStart(), StartsWith(testCase.answer));
    const auto logged = kelo.analytics().requests();
    if (std::string_view(testCase.answer) == "HTTP/1.1 200 ") {
      ASSERT_EQ(logged.size(), 1u);
      EXPECT_EQ(logged[0].body, "hello");
    } else {
      EXPECT_TRUE(logged.empty());
    }
  }
}

// What a slow or hostile client sends a byte at a time: the body of a request, or its head.
constexpr std::array<const char*, 2> kTrickledOpenings = {
    "POST /v1/slow HTTP/1.1\r\nHost: accounts.kelo.test\r\nContent-Length: 1000000\r\n\r\n",
    "POST /v1/slow HTTP/1.1\r\nHost: accounts.kelo.test\r\nX-Slow: ",
};

// More clients trickling their requests than the server has workers: each still gets through its
// handshake, and another request is answered, well before the slow ones would end.
TEST_F(LocalKeloTest, MoreSlowClientsThanWorkersLeaveAnotherRequestAnswered) {
  const auto started = std::chrono::steady_clock::now();
  std::vector<std::unique_ptr<TricklingClient>> slow;
  for (std::size_t at = 0; at <= HttpsServer::kWorkers; ++at) {
    slow.push_back(std::make_unique<TricklingClient>(kelo.accounts().port(), kTrickledOpenings[at % 2]));
  }

  const Exchange exchange = perform(callTo(kelo, kelo.accounts(), "GET", "/health"));

  ASSERT_EQ(exchange.result, CURLE_OK) << curl_easy_strerror(exchange.result);
  EXPECT_EQ(exchange.status, 200);
  EXPECT_LT(std::chrono::steady_clock::now() - started, kPatience);
}

constexpr const char* kEndlessAnswerRequest = "GET /v1/endless HTTP/1.1\r\nHost: search.kelo.test\r\n\r\n";

// Answers kEndlessAnswerRequest for as long as its client takes the answer; counts the answers begun.
std::shared_ptr<std::atomic<std::size_t>> answerEndlessly(Server& server) {
  auto begun = std::make_shared<std::atomic<std::size_t>>(0);
  server.handleStream("GET", "/v1/endless", "text/plain", [begun](const RecordedRequest&, StreamWriter& out) {
    ++*begun;
    const std::string chunk(16 * 1024, 'x');
    while (out.write(chunk)) {
    }
  });
  return begun;
}

// Clients that take their answers slowly hold workers as those that send their requests slowly do:
// with every worker held by them, another request is still answered.
TEST_F(LocalKeloTest, ClientsTakingTheirAnswersSlowlyOnEveryWorkerLeaveAnotherRequestAnswered) {
  const auto begun = answerEndlessly(kelo.search());
  std::vector<std::unique_ptr<TricklingClient>> slow;
  for (std::size_t at = 0; at < HttpsServer::kWorkers; ++at) {
    slow.push_back(std::make_unique<TricklingClient>(kelo.search().port(), kEndlessAnswerRequest,
                                                     TricklingClient::Trickles::answer));
  }
  ASSERT_TRUE(waitUntil([&] { return *begun >= HttpsServer::kWorkers; }));
  const auto started = std::chrono::steady_clock::now();

  const Exchange exchange = perform(callTo(kelo, kelo.search(), "GET", "/health"));

  ASSERT_EQ(exchange.result, CURLE_OK) << curl_easy_strerror(exchange.result);
  EXPECT_EQ(exchange.status, 200);
  EXPECT_LT(std::chrono::steady_clock::now() - started, kPatience);
}

// Only waiting on its client counts against a connection: one whose long answer the server is slow
// to write, taken at once by its client, keeps its worker while slow clients around it are cut.
TEST_F(LocalKeloTest, AClientTakingALongAnswerAsItComesIsNotCutForSlowOnes) {
  constexpr std::size_t kPartBytes = 4 * 1024 * 1024;
  const auto begun = answerEndlessly(kelo.search());
  std::promise<void> otherAnswered;
  auto longBegun = std::make_shared<std::atomic<bool>>(false);
  kelo.search().handleStream("GET", "/v1/long", "text/plain",
                             [longBegun, otherAnswered = otherAnswered.get_future().share()](
                                 const RecordedRequest&, StreamWriter& out) {
                               *longBegun = true;
                               const std::string part(kPartBytes, 'l');
                               if (!out.write(part)) return;
                               // Far longer than the other request may take.
                               otherAnswered.wait_for(2 * kPatience);
                               out.write(part);
                             });
  Exchange longExchange;
  std::thread longClient([&] { longExchange = perform(callTo(kelo, kelo.search(), "GET", "/v1/long")); });
  const bool longStarted = waitUntil([&] { return longBegun->load(); });
  std::vector<std::unique_ptr<TricklingClient>> slow;
  for (std::size_t at = 1; at < HttpsServer::kWorkers; ++at) {
    slow.push_back(std::make_unique<TricklingClient>(kelo.search().port(), kEndlessAnswerRequest,
                                                     TricklingClient::Trickles::answer));
  }
  const bool workersTaken = waitUntil([&] { return *begun >= HttpsServer::kWorkers - 1; });

  const auto otherStarted = std::chrono::steady_clock::now();
  const Exchange other = perform(callTo(kelo, kelo.search(), "GET", "/health"));
  const auto otherTook = std::chrono::steady_clock::now() - otherStarted;
  otherAnswered.set_value();
  longClient.join();

  ASSERT_TRUE(longStarted);
  ASSERT_TRUE(workersTaken);
  EXPECT_EQ(other.status, 200) << curl_easy_strerror(other.result);
  // Before the long answer would go on without it.
  EXPECT_LT(otherTook, kPatience);
  ASSERT_EQ(longExchange.result, CURLE_OK) << curl_easy_strerror(longExchange.result);
  EXPECT_EQ(longExchange.body, std::string(2 * kPartBytes, 'l'));
}

// With workers to spare, a client slower than the server would allow under a crowd is still served.
TEST_F(LocalKeloTest, ASlowClientIsServedWhileWorkersAreFree) {
  kelo.accounts().handle("POST", "/v1/slow", [](const RecordedRequest&) { return Response{}; });
  // Two seconds of bytes.
  constexpr std::size_t kBodyBytes = 10;
  const TricklingClient slow(kelo.accounts().port(),
                             "POST /v1/slow HTTP/1.1\r\nHost: accounts.kelo.test\r\nContent-Length: " +
                                 std::to_string(kBodyBytes) + "\r\n\r\n");
  waitUntil([&] { return !kelo.accounts().requests().empty(); });

  const auto requests = kelo.accounts().requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].body, std::string(kBodyBytes, 'a'));
}

// Clients that connect and send nothing, a few hundred on each server, take no worker: /health is
// answered at once. Nor do they pile up: each server keeps the newest of them, closing the oldest.
// One server's crowd at a time, so that the test holds fewer descriptors than a desktop's usual
// limit of 1,024.
TEST_F(LocalKeloTest, ConnectionsThatSendNothingTakeNoWorkerAndOnlyTheNewestAreKept) {
  constexpr std::size_t kSilentEach = 300;
  static_assert(kSilentEach > HttpsServer::kIdleConnections);
  constexpr std::size_t kNewestKept = kSilentEach - HttpsServer::kIdleConnections;
  for (Server* server : kelo.servers()) {
    SCOPED_TRACE(server->hostName());
    const SilentConnections silent(server->port(), kSilentEach);
    EXPECT_TRUE(waitUntil([&] { return silent.closedByServer(kNewestKept - 1); }));
    EXPECT_FALSE(silent.closedByServer(kNewestKept));
    EXPECT_FALSE(silent.closedByServer(kSilentEach - 1));
    Call call = callTo(kelo, *server, "GET", "/health");
    call.timeoutSeconds = kPatience.count();

    const Exchange exchange = perform(call);

    EXPECT_EQ(exchange.result, CURLE_OK) << curl_easy_strerror(exchange.result);
    EXPECT_EQ(exchange.status, 200);
  }
}

// A client sending its body slowly but steadily keeps its worker while clients trickling theirs
// come after it and fill the others: a client is judged by how long it has gone without sending
// or taking a good share of its bytes, not by how long it has been served.
TEST_F(LocalKeloTest, ASteadySlowUploadFinishesWhileClientsTricklingRequestsArrive) {
  constexpr std::size_t kBodyBytes = 300 * 1024;
  kelo.accounts().handle("POST", "/v1/upload", [](const RecordedRequest& request) {
    return Response{200, std::to_string(request.body.size()), "text/plain", {}};
  });
  std::atomic<bool> bodyBegun = false;
  Call upload = callTo(kelo, kelo.accounts(), "POST", "/v1/upload");
  upload.headers = {"Content-Type: application/octet-stream", "Expect:"};
  upload.body = std::string(kBodyBytes, 'u');
  upload.sendRate = 60 * 1024;
  upload.bodyBegun = &bodyBegun;
  auto uploaded = std::async(std::launch::async, [&upload] { return perform(upload); });
  ASSERT_TRUE(waitUntil([&] { return bodyBegun.load(); }));

  std::vector<std::unique_ptr<TricklingClient>> slow;
  for (std::size_t at = 0; at <= HttpsServer::kWorkers; ++at) {
    slow.push_back(std::make_unique<TricklingClient>(kelo.accounts().port(), kTrickledOpenings[at % 2]));
  }
  const Exchange exchange = uploaded.get();

  ASSERT_EQ(exchange.result, CURLE_OK) << curl_easy_strerror(exchange.result);
  EXPECT_EQ(exchange.status, 200);
  EXPECT_EQ(exchange.body, std::to_string(kBodyBytes));
}

TEST(LocalKeloLifetime, StoppingDoesNotWaitForAClientTricklingItsRequest) {
  for (const char* opening : kTrickledOpenings) {
    SCOPED_TRACE(opening);
    auto kelo = std::make_unique<LocalKelo>();
    TricklingClient slow(kelo->accounts().port(), opening);

    const auto stopStarted = std::chrono::steady_clock::now();
    kelo.reset();
    const auto stopTook = std::chrono::steady_clock::now() - stopStarted;

    // Far below the time the client goes on trickling.
    EXPECT_LT(stopTook, kPatience);
    EXPECT_TRUE(slow.serverEndedWithin(kPatience));
  }
}

}  // namespace
}  // namespace localkelo
