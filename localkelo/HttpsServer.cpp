#include "localkelo/HttpsServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/pem.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <iterator>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "localkelo/ChunkedStreamWriter.h"
#include "localkelo/KeptLog.h"
#include "localkelo/OpenSsl.h"
#include "localkelo/ReplyHolds.h"
#include "localkelo/ReplyJSON.h"
#include "localkelo/RouteTable.h"
#include "localkelo/TlsServer.h"
#include "platform/foundation/Console.h"

namespace localkelo {
namespace {

constexpr const char* kLoopback = "127.0.0.1";
// Any path, line breaks included: every request with a body reaches dispatch() and the log.
constexpr const char* kAnyPath = "[\\s\\S]*";
// The methods whose bodies the library hands to a reader; those of others are not read.
constexpr std::array<std::string_view, 4> kMethodsWithBodies = {"POST", "PUT", "PATCH", "DELETE"};
// A body as the handler gets it: unchunked and uncompressed.
constexpr std::size_t kMaxBodyBytes = 16 * 1024 * 1024;
// How much of a filler body goes out at a time.
constexpr std::size_t kFillerPieceBytes = 64 * 1024;
// Far more than a test or a shell road reads back; a server running for days keeps no more.
constexpr std::size_t kKeptRequests = 5000;
constexpr std::size_t kKeptAnswers = 1000;
// Fields the HTTP library adds to each request's headers itself; the client never sent them.
constexpr std::array<const char*, 4> kLibraryHeaders = {"REMOTE_ADDR", "REMOTE_PORT", "LOCAL_ADDR",
                                                        "LOCAL_PORT"};

template <typename Object, typename Read>
Object readPEM(const std::string& pem, Read read, const char* what) {
  openssl::Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  Object object(bio ? read(bio.get(), nullptr, nullptr, nullptr) : nullptr);
  if (!object) openssl::fail(what);
  return object;
}

// The library would hand a multipart body's reader its form fields one by one; the services parse
// multipart bodies themselves, byte for byte, so the type waits under this name while the body is
// read and comes back in the recorded request.
constexpr const char* kHeldContentType = "X-Localkelo-Held-Content-Type";

// `request` is the library's own, changeable object, handed to the pre-routing handler as const.
void holdMultipartContentType(const httplib::Request& request) {
  auto& headers = const_cast<httplib::Request&>(request).headers;
  const auto type = headers.find("Content-Type");
  if (type == headers.end() || !type->second.starts_with("multipart/form-data")) return;
  headers.emplace(kHeldContentType, type->second);
  headers.erase(type);
}

std::vector<std::pair<std::string, std::string>> headersAsSent(httplib::Headers headers) {
  if (const auto held = headers.find(kHeldContentType); held != headers.end()) {
    headers.emplace("Content-Type", held->second);
    headers.erase(held);
  }
  for (const char* name : kLibraryHeaders) {
    // The library's own field comes after any the client sent under that name.
    const auto [first, last] = headers.equal_range(name);
    if (first != last) headers.erase(std::prev(last));
  }
  return {headers.begin(), headers.end()};
}

std::size_t loggedBytes(const RecordedRequest& request) {
  return request.method.size() + request.path.size() + request.query.size() + keptBytesOf(request.headers) +
         request.body.size();
}

std::size_t loggedBytes(const RecordedAnswer& answer) {
  return answer.method.size() + answer.path.size() + keptBytesOf(answer.headers);
}

// What the log keeps of a request: all but the end of a long body.
RecordedRequest loggedCopy(const RecordedRequest& request) {
  return {request.method, request.path, request.query, request.headers,
          request.body.substr(0, Server::kLoggedBodyBytes)};
}

RecordedRequest record(const httplib::Request& request, std::string body) {
  RecordedRequest recorded;
  recorded.method = request.method;
  // The target as sent: the library's path and parameters are already decoded.
  const auto queryStart = request.target.find('?');
  recorded.path = request.target.substr(0, queryStart);
  if (queryStart != std::string::npos) recorded.query = request.target.substr(queryStart + 1);
  recorded.headers = headersAsSent(request.headers);
  recorded.body = std::move(body);
  return recorded;
}

void send(const Response& response, httplib::Response& reply) {
  reply.status = response.status;
  for (const auto& [name, value] : response.headers) reply.set_header(name, value);
  if (response.cutShort) {
    // Announced, then nothing: the library closes the connection once the provider gives up.
    reply.set_content_provider(response.body.size() + 1, response.contentType,
                               [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
  } else if (response.fillerBodyBytes) {
    reply.set_content_provider(
        *response.fillerBodyBytes, response.contentType,
        [total = *response.fillerBodyBytes](std::size_t offset, std::size_t, httplib::DataSink& sink) {
          static const std::string kFiller(kFillerPieceBytes, 'x');
          // False once the client has gone, which ends the reply.
          return sink.write(kFiller.data(), std::min(kFiller.size(), total - offset));
        });
  } else if (response.contentType.empty()) {
    reply.body = response.body;
  } else {
    reply.set_content(response.body, response.contentType);
  }
}

// Only the thread sanitiser needs this warm-up, so only its builds carry it.
#if defined(__SANITIZE_THREAD__)
// Serves each connection at once, on the thread that accepted it, and stops the server after it.
class OneConnectionQueue final : public httplib::TaskQueue {
 public:
  explicit OneConnectionQueue(httplib::Server& server) : server_(server) {}

  void enqueue(std::function<void()> job) override {
    job();
    server_.stop();
  }
  void shutdown() override {}

 private:
  httplib::Server& server_;
};

// The library builds its table of request methods as a function-local static the first time it
// parses a request line. Workers that come later read the table past the static's guard, whose
// fast path the prebuilt library does not report to ThreadSanitizer, so two first requests served
// at once look like a race on it. One request parsed on this thread, before any server has a
// worker, builds the table in an order the sanitiser sees: it happens before every later thread.
void parseOneRequestLine() {
  httplib::Server server;
  server.new_task_queue = [&server] { return new OneConnectionQueue(server); };
  const int port = server.bind_to_any_port(kLoopback);
  if (port <= 0) return;
  const int client = ::socket(AF_INET, SOCK_STREAM, 0);
  if (client < 0) return;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  ::inet_pton(AF_INET, kLoopback, &address.sin_addr);
  // The request waits in the socket until the server, on this thread, accepts and reads it.
  constexpr std::string_view kRequest = "GET / HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n";
  if (::connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
      ::send(client, kRequest.data(), kRequest.size(), MSG_NOSIGNAL) ==
          static_cast<ssize_t>(kRequest.size())) {
    server.listen_after_bind();
  }
  ::close(client);
}
#endif

// Runs a handler; what it threw, if anything, so that a faulty handler cannot end a server thread.
template <typename Run>
std::optional<std::string> failureOf(Run&& run) {
  try {
    run();
    return std::nullopt;
  } catch (const std::exception& error) {
    return std::string(error.what());
  } catch (...) {
    return std::string("unknown exception");
  }
}

}  // namespace

struct HttpsServer::Impl {
  const std::string hostName;
  RouteTable routes;
  KeptLog<RecordedRequest> log{kKeptRequests, kKeptLogBytes,
                               [](const RecordedRequest& request) { return loggedBytes(request); }};
  KeptLog<RecordedAnswer> answers{kKeptAnswers, kKeptLogBytes,
                                  [](const RecordedAnswer& answer) { return loggedBytes(answer); }};
  // Copied out under the lock, so that a new one may be set while an answer is observed.
  std::mutex observerMutex;
  std::shared_ptr<const Server::AnswerObserver> answerObserver;
  // Held while the preparation runs, so that requests behind it wait for it.
  std::mutex preparationMutex;
  Server::Preparation preparation;
  ReplyHolds holds;
  std::atomic<bool> stopping{false};
  std::unique_ptr<TlsServer> server;
  int port = 0;
  std::thread thread;

  Impl(std::string name, const TlsIdentity& identity) : hostName(std::move(name)) {
#if defined(__SANITIZE_THREAD__)
    static std::once_flag requestLineParsed;
    std::call_once(requestLineParsed, parseOneRequestLine);
#endif
    routes.add("GET", "/health", Server::Handler([](const RecordedRequest&) {
                 return ReplyJSON::response(200, {{"status", "ok"}});
               }));
    createServer(identity);
    port = server->bind_to_any_port(kLoopback);
    if (port <= 0) throw std::runtime_error("local server " + hostName + ": cannot listen on " + kLoopback);
    // Connections that come before the thread runs wait in the backlog.
    thread = std::thread([this] { server->serveUntilStopped(); });
  }

  // No client is waited for: every connection's socket is shut down, and the ones still queued are
  // closed unserved.
  ~Impl() {
    stopping = true;
    // A held reply would keep its worker, and the join below, waiting.
    holds.releaseAll();
    server->connections().closeAll();
    server->stopServing();
    thread.join();
  }

  void createServer(const TlsIdentity& identity) {
    const auto certificate =
        readPEM<openssl::Certificate>(identity.certificatePEM, PEM_read_bio_X509, "certificate");
    const auto key = readPEM<openssl::Key>(identity.privateKeyPEM, PEM_read_bio_PrivateKey, "private key");
    // The library ignores SIGPIPE: a client that hangs up makes writes fail instead of ending the process.
    server = std::make_unique<TlsServer>(certificate.get(), key.get(), kWorkers, kIdleConnections);
    if (!server->is_valid()) throw std::runtime_error("local server " + hostName + ": TLS set-up failed");
    server->set_payload_max_length(kMaxBodyBytes);
    // Called once the answer is out, with the headers the library added (its compression among them).
    server->set_logger([this](const httplib::Request& request, const httplib::Response& reply) {
      RecordedAnswer answer{request.method, request.path, reply.status, {}};
      for (const auto& [name, value] : reply.headers) answer.headers.emplace_back(name, value);
      answers.append(std::move(answer));
    });
    // A request that frames no body has none, but the library would wait for one until its read
    // timeout and then answer 400 without routing it: such requests are dispatched up front, and
    // so are those of the methods whose bodies are not read.
    server->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& reply) {
      if (TlsServer::headTooLarge(request)) {
        send(ReplyJSON::response(431, {{"error", "request header fields too large"}}), reply);
        return httplib::Server::HandlerResponse::Handled;
      }
      const bool framesBody = request.has_header("Content-Length") || request.has_header("Transfer-Encoding");
      if (framesBody && std::ranges::find(kMethodsWithBodies, request.method) != kMethodsWithBodies.end()) {
        holdMultipartContentType(request);
        // As the library tells a body in chunks.
        if (strcasecmp(request.get_header_value("Transfer-Encoding").c_str(), "chunked") == 0) {
          TlsServer::rewriteChunks(request);
        }
        return httplib::Server::HandlerResponse::Unhandled;
      }
      dispatch(request, {}, reply);
      return httplib::Server::HandlerResponse::Handled;
    });
    // The library reads a body whole, however long its chunks go on or far it inflates: the handler
    // reads it as it comes, up to its bound. A request cut after its head may still look whole to
    // the library, its body ended early.
    const auto reader = [this](const httplib::Request& request, httplib::Response& reply,
                               const httplib::ContentReader& content) {
      std::string body;
      bool tooLarge = false;
      const bool read = content([&](const char* data, std::size_t size) {
        tooLarge = size > kMaxBodyBytes - body.size();
        if (!tooLarge) body.append(data, size);
        return !tooLarge;
      });
      if (tooLarge || TlsServer::bodyTooLarge(request)) {
        send(ReplyJSON::response(413, {{"error", "request body too large"}}), reply);
      } else if (read) {
        dispatch(request, std::move(body), reply);
      }
    };
    server->Post(kAnyPath, reader);
    server->Put(kAnyPath, reader);
    server->Patch(kAnyPath, reader);
    server->Delete(kAnyPath, reader);
  }

  // Every request is logged before any handler sees it.
  void dispatch(const httplib::Request& request, std::string body, httplib::Response& reply) {
    TlsServer::requestRead(request);
    RecordedRequest recorded = record(request, std::move(body));
    log.append(loggedCopy(recorded));
    prepare(recorded);
    const auto route = routes.find(recorded.method, recorded.path);
    if (auto next = routes.takeNextAnswer(recorded.method, recorded.path)) {
      if (!holds.awaitRelease(recorded.path)) next->cutShort = true;
      send(*next, reply);
    } else if (!route) {
      send(ReplyJSON::response(
               404, {{"error", "not found"}, {"method", recorded.method}, {"path", recorded.path}}),
           reply);
    } else if (const auto* handler = std::get_if<Server::Handler>(&*route)) {
      answer(recorded, *handler, reply);
    } else {
      return stream(std::move(recorded), std::get<StreamRoute>(*route), reply);
    }
    observeAnswer(recorded);
  }

  void prepare(const RecordedRequest& request) {
    std::lock_guard lock(preparationMutex);
    if (!preparation) return;
    const auto preparing = std::exchange(preparation, nullptr);
    if (const auto failure = failureOf(preparing)) report(request, "preparation failed: " + *failure);
  }

  void observeAnswer(const RecordedRequest& request) {
    std::shared_ptr<const Server::AnswerObserver> observer;
    {
      std::lock_guard lock(observerMutex);
      observer = answerObserver;
    }
    if (!observer || !*observer) return;
    if (const auto failure = failureOf([&] { (*observer)(); })) report(request, "answer observer failed: " + *failure);
  }

  void answer(const RecordedRequest& request, const Server::Handler& handler, httplib::Response& reply) {
    Response response;
    if (const auto failure = failureOf([&] { response = handler(request); })) {
      report(request, *failure);
      response = ReplyJSON::response(500, {{"error", "handler failed"}, {"message", *failure}});
    }
    if (!holds.awaitRelease(request.path)) response.cutShort = true;
    send(response, reply);
  }

  // The handler runs once the status line and headers are out, writing the body chunk by chunk.
  void stream(RecordedRequest request, const StreamRoute& route, httplib::Response& reply) {
    reply.status = 200;
    reply.set_chunked_content_provider(
        route.contentType,
        [this, request = std::move(request), handler = route.handler](std::size_t, httplib::DataSink& sink) {
          ChunkedStreamWriter writer(sink, stopping);
          if (const auto failure = failureOf([&] { handler(request, writer); })) {
            report(request, *failure);
            return false;
          }
          // A stream cut short closes without the end marker, so the client cannot take it as whole.
          if (!writer.isOpen()) return false;
          sink.done();
          return true;
        });
  }

  void report(const RecordedRequest& request, const std::string& failure) const {
    platform::Console::log("localkelo: " + hostName + " " + request.method + " " + request.path +
                           ": handler failed: " + failure);
  }
};

HttpsServer::HttpsServer(std::string hostName, const TlsIdentity& identity)
    : impl_(std::make_unique<Impl>(std::move(hostName), identity)) {}

HttpsServer::~HttpsServer() = default;

const std::string& HttpsServer::hostName() const { return impl_->hostName; }

int HttpsServer::port() const { return impl_->port; }

void HttpsServer::handle(const std::string& method, const std::string& path, Handler handler) {
  impl_->routes.add(method, path, std::move(handler));
}

void HttpsServer::answerNext(const std::string& method, const std::string& path, std::vector<Response> answers) {
  impl_->routes.answerNext(method, path, std::move(answers));
}

void HttpsServer::handleStream(const std::string& method, const std::string& path,
                               const std::string& contentType, StreamHandler handler) {
  impl_->routes.add(method, path, StreamRoute{contentType, std::move(handler)});
}

std::vector<RecordedRequest> HttpsServer::requests() const { return impl_->log.entries(); }

void HttpsServer::clearRequests() { impl_->log.clear(); }

std::vector<RecordedAnswer> HttpsServer::answers() const { return impl_->answers.entries(); }

void HttpsServer::observeAnswers(AnswerObserver observer) {
  auto shared = std::make_shared<const AnswerObserver>(std::move(observer));
  std::lock_guard lock(impl_->observerMutex);
  impl_->answerObserver = std::move(shared);
}

ReplyHolds& HttpsServer::replyHolds() { return impl_->holds; }

void HttpsServer::prepareBeforeNextRequest(Preparation preparation) {
  std::lock_guard lock(impl_->preparationMutex);
  impl_->preparation = std::move(preparation);
}

}  // namespace localkelo
