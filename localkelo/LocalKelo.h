#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace localkelo {

class ReplyHolds;

// One request as a server received it.
struct RecordedRequest {
  std::string method;
  std::string path;
  std::string query;  // as sent, without the "?"
  // Names as received. Headers of one name keep the order they came in; the HTTP library groups
  // different names by name, case aside, so their relative order is not the order sent.
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  // The first header of that name, compared without regard to case.
  std::optional<std::string> header(std::string_view name) const;
  // How many headers of that name were received.
  std::size_t headerCount(std::string_view name) const;
  // The percent-decoded value of the first query item of that name ("+" stays a plus); absent
  // when there is none or its escapes are malformed. An item without "=" has an empty value.
  std::optional<std::string> queryItem(std::string_view name) const;
};

// One plain answer as it left a server, after the HTTP library encoded it.
struct RecordedAnswer {
  std::string method;
  std::string path;
  int status = 0;
  std::vector<std::pair<std::string, std::string>> headers;

  // The first header of that name, compared without regard to case.
  std::optional<std::string> header(std::string_view name) const;
};

struct Response {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
  std::vector<std::pair<std::string, std::string>> headers;
  // Instead of `body`, this many filler bytes, announced and made as the client reads them: a file
  // larger than is worth keeping.
  std::optional<std::size_t> fillerBodyBytes = std::nullopt;
  // The connection closes with the reply's head sent and none of its body: the client that asked
  // has gone (an app that ended), and the answer never reaches it whole.
  bool cutShort = false;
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

  // Routes by exact method and path, the path as sent (escapes not decoded); later registrations
  // of the same method and path replace earlier ones. A path ending in "*" routes every path that
  // starts with the text before it and has no exact route (the longest such prefix wins); the
  // handler checks the rest. A handler that throws answers 500.
  virtual void handle(const std::string& method, const std::string& path, Handler handler) = 0;
  // The handler runs on a server thread once the headers are out, and must return once write()
  // fails: the client went away or the server is stopping. A stream that ends that way, or by an
  // exception, is cut off without the chunked end marker.
  virtual void handleStream(const std::string& method, const std::string& path,
                            const std::string& contentType, StreamHandler handler) = 0;
  // A fail control: the next requests of this method and path (as sent; a trailing "*" takes every
  // path that starts with the text before it) get `answers`, one each in turn, in place of their
  // route, which answers the ones after as before.
  virtual void answerNext(const std::string& method, const std::string& path, std::vector<Response> answers) = 0;

  // The requests received so far, in the order they came: the latest five thousand at most, as many
  // of those as fit in a few megabytes, each body cut after kLoggedBodyBytes. A handler is given the
  // whole request.
  static constexpr std::size_t kLoggedBodyBytes = 64 * 1024;
  virtual std::vector<RecordedRequest> requests() const = 0;
  virtual void clearRequests() = 0;
  // The plain answers sent so far, in the order they left; each is kept once it is out, the latest
  // thousand at most.
  virtual std::vector<RecordedAnswer> answers() const = 0;

  // Runs on the serving thread after each plain answer (a handler's or a 404) is made and before
  // it leaves, so that a client holding the answer finds what the observer did with it. Replaces
  // the one before; an empty one observes nothing. A stream's chunks are not observed.
  using AnswerObserver = std::function<void()>;
  virtual void observeAnswers(AnswerObserver observer) = 0;

  // Runs on a serving thread, once, before the next request is routed, so that state a run may
  // never ask for costs nothing until then; requests arriving meanwhile wait for it. Replaces one
  // not yet run; an empty one withdraws it, waiting for one that is running.
  using Preparation = std::function<void()>;
  virtual void prepareBeforeNextRequest(Preparation preparation) = 0;

  // The replies to plain requests this server holds back until released (a stream's are never held).
  virtual ReplyHolds& replyHolds() = 0;
};

class AccountsService;
class AnalyticsService;
class SearchService;

// The accounts, search and analytics servers, with a certificate authority made at start.
class LocalKelo {
 public:
  static constexpr const char* kAccountsHost = "accounts.kelo.test";
  static constexpr const char* kSearchHost = "search.kelo.test";
  static constexpr const char* kAnalyticsHost = "analytics.kelo.test";
  // The store's lookup service, answered by the analytics server.
  static constexpr const char* kStoreLookupHost = "apps.kelo.test";
  // A host the callouts trust with the user's token; its callout images are the search server's.
  static constexpr const char* kCalloutImageHost = "tribo.kelo.test";
  // The contacts host and the social intranet's own host: their photos and files are the search
  // server's.
  static constexpr const char* kContactsHost = "contacts.kelo.test";
  static constexpr const char* kSocialHost = "circlo.kelo.test";
  // The public help site's pages, answered by the search server: tests add them with handle().
  static constexpr const char* kHelpSiteHost = "help.kelo.test";
  // The mailing-campaign previews a browser opens, answered by the search server.
  static constexpr const char* kCampaignPreviewHost = "campaigns.kelo.test";
  // Served by a server whose certificate chains to an authority no client is told to trust.
  static constexpr const char* kUntrustedHost = "untrusted.kelo.test";

  LocalKelo();
  ~LocalKelo();
  LocalKelo(const LocalKelo&) = delete;
  LocalKelo& operator=(const LocalKelo&) = delete;

  Server& accounts();
  Server& search();
  Server& analytics();
  std::vector<Server*> servers();
  // Every host name clients reach, with the server that answers it.
  std::vector<std::pair<std::string, Server*>> hostRoutes();
  // Made on first use, outside servers() and hostRoutes(): the tests that want it route it.
  Server& untrusted();

  // The endpoints each server implements, with their seedable state.
  AccountsService& accountsService();
  SearchService& searchService();
  AnalyticsService& analyticsService();

  // The authority that signed every server's certificate, for clients to trust.
  const std::string& certificateAuthorityPEM() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace localkelo
