#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "localkelo/CertificateAuthority.h"
#include "localkelo/LocalKelo.h"

namespace localkelo {

// A Server over HTTPS on 127.0.0.1, at a port the system picks, served by its own threads from
// construction to destruction. Answers "GET /health" from the start. A request whose line and
// headers pass 64 KB is refused with 431, one whose body passes 16 MB, unchunked and uncompressed,
// or whose chunk framing goes on past its own bounds, with 413: none is kept whole, nor logged.
class HttpsServer final : public Server {
 public:
  // Connections served at once once their requests begin; more wait for one of them to end. A client
  // that keeps its worker waiting without getting on, slow to send its request or to take its
  // answer, gives its place up to one waiting.
  static constexpr std::size_t kWorkers = 8;
  // Connections held while their clients have begun no request, off the workers; to take one more,
  // the one held longest is closed.
  static constexpr std::size_t kIdleConnections = 128;

  // Listening before it returns; throws std::runtime_error when it cannot serve.
  HttpsServer(std::string hostName, const TlsIdentity& identity);
  // Stops accepting, shuts every open connection down, so that no client is waited for and open
  // streams' writes fail for their handlers to return, and joins.
  ~HttpsServer() override;
  HttpsServer(const HttpsServer&) = delete;
  HttpsServer& operator=(const HttpsServer&) = delete;

  const std::string& hostName() const override;
  int port() const override;

  void handle(const std::string& method, const std::string& path, Handler handler) override;
  void handleStream(const std::string& method, const std::string& path, const std::string& contentType,
                    StreamHandler handler) override;
  void answerNext(const std::string& method, const std::string& path, std::vector<Response> answers) override;

  std::vector<RecordedRequest> requests() const override;
  void clearRequests() override;
  std::vector<RecordedAnswer> answers() const override;
  void observeAnswers(AnswerObserver observer) override;
  void prepareBeforeNextRequest(Preparation preparation) override;
  ReplyHolds& replyHolds() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace localkelo
