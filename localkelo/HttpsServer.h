#pragma once

#include <memory>
#include <string>
#include <vector>

#include "localkelo/CertificateAuthority.h"
#include "localkelo/LocalKelo.h"

namespace localkelo {

// A Server over HTTPS on 127.0.0.1, at a port the system picks, served by its own threads from
// construction to destruction. Answers "GET /health" from the start.
class HttpsServer final : public Server {
 public:
  // Listening before it returns; throws std::runtime_error when it cannot serve.
  HttpsServer(std::string hostName, const TlsIdentity& identity);
  // Stops accepting, makes open streams' writes fail so that their handlers return, and joins.
  ~HttpsServer() override;
  HttpsServer(const HttpsServer&) = delete;
  HttpsServer& operator=(const HttpsServer&) = delete;

  const std::string& hostName() const override;
  int port() const override;

  void handle(const std::string& method, const std::string& path, Handler handler) override;
  void handleStream(const std::string& method, const std::string& path, const std::string& contentType,
                    StreamHandler handler) override;

  std::vector<RecordedRequest> requests() const override;
  void clearRequests() override;
  std::vector<RecordedAnswer> answers() const override;
  void observeAnswers(AnswerObserver observer) override;
  void prepareBeforeNextRequest(Preparation preparation) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace localkelo
