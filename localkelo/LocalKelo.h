#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace localkelo {

// One request as a server received it.
struct RecordedRequest {
  std::string method;
  std::string path;
  std::string query;  // as sent, without the "?"
  std::vector<std::pair<std::string, std::string>> headers;  // names as received, in order
  std::string body;

  // The first header of that name, compared without regard to case.
  std::optional<std::string> header(std::string_view name) const;
  // How many headers of that name were received.
  std::size_t headerCount(std::string_view name) const;
  // The decoded value of a query item, if present.
  std::optional<std::string> queryItem(std::string_view name) const;
};

struct Response {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
  std::vector<std::pair<std::string, std::string>> headers;
};

// Writes a chunked reply piece by piece, as a server-sent-events stream does.
class StreamWriter {
 public:
  virtual ~StreamWriter() = default;
  // False once the client has gone.
  virtual bool write(std::string_view chunk) = 0;
};

// One HTTPS server on 127.0.0.1 at a port the system picked, with a log of every request.
class Server {
 public:
  using Handler = std::function<Response(const RecordedRequest&)>;
  using StreamHandler = std::function<void(const RecordedRequest&, StreamWriter&)>;

  virtual ~Server() = default;

  virtual const std::string& hostName() const = 0;
  virtual int port() const = 0;
  // "https://" + host name: clients reach it by routing the host to 127.0.0.1 and port().
  std::string baseURL() const { return "https://" + hostName(); }

  // Later registrations of the same method and path replace earlier ones.
  virtual void handle(const std::string& method, const std::string& path, Handler handler) = 0;
  virtual void handleStream(const std::string& method, const std::string& path, const std::string& contentType,
                            StreamHandler handler) = 0;

  virtual std::vector<RecordedRequest> requests() const = 0;
  virtual void clearRequests() = 0;
};

// The accounts, search and analytics servers, with a certificate authority made at start.
class LocalKelo {
 public:
  static constexpr const char* kAccountsHost = "accounts.kelo.test";
  static constexpr const char* kSearchHost = "search.kelo.test";
  static constexpr const char* kAnalyticsHost = "analytics.kelo.test";

  LocalKelo();
  ~LocalKelo();
  LocalKelo(const LocalKelo&) = delete;
  LocalKelo& operator=(const LocalKelo&) = delete;

  Server& accounts();
  Server& search();
  Server& analytics();
  std::vector<Server*> servers();

  // The authority that signed every server's certificate, for clients to trust.
  const std::string& certificateAuthorityPEM() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace localkelo
