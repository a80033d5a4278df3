#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace localkelo {

class Server;
class TokenStore;
struct RecordedRequest;
struct Response;

// The search server's endpoints: the unified search, its event-stream variant, related products
// and the warm-up. Every endpoint wants the "Kelo-oauthtoken" authorisation and the app's platform
// and package; the search endpoints also their own parameters. A search with a token the accounts
// server granted is refused (403) unless the token carries the search scope and the scope of each
// service it names. Replies are fixtures that tests choose.
class SearchService {
 public:
  static constexpr const char* kSearchPath = "/api/v1/search";
  static constexpr const char* kStreamingSearchPath = "/api/v1/ssesearch";
  static constexpr const char* kRelatedProductsPath = "/api/v1/gsrelatedproducts";
  static constexpr const char* kWarmupPath = "/api/warmup";

  // What the event-stream endpoint writes, chunk by chunk, and how the stream then ends.
  struct EventStream {
    enum class Ending {
      complete,  // the stream ends whole
      heldOpen,  // the stream stays open until the client goes or the server stops
      cutOff,    // the connection drops without the stream's end
    };
    std::vector<std::string> chunks;
    Ending ending = Ending::complete;
  };

  // `tokens` are the accounts server's, which must outlive the service.
  SearchService(Server& server, const TokenStore& tokens);
  SearchService(const SearchService&) = delete;
  SearchService& operator=(const SearchService&) = delete;

  // From now on only this token is accepted; at first any token is, the empty one included (a
  // granted one still needs its scopes).
  void requireToken(std::string token);
  void setSearchReply(Response reply);
  void setRelatedProductsReply(Response reply);
  // The event-stream endpoint answers with this stream from now on.
  void setEventStream(EventStream stream);
  // The event-stream endpoint answers with a plain reply instead (a 204 or a failure status).
  void setEventStreamReply(Response reply);

  // The query as a server framework reads it: percent escapes decoded and "+" read as a space.
  static std::map<std::string, std::string> queryParameters(const RecordedRequest& request);

 private:
  struct State;

  Server& server_;
  std::shared_ptr<State> state_;
};

}  // namespace localkelo
