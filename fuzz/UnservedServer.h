/*
 * Provides a server that listens nowhere and drops what is registered on it, so that a service can
 * be built and its saved state restored without any traffic. Its records of requests and answers
 * stay empty; the host name and the reply holds are all it keeps.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "localkelo/LocalKelo.h"
#include "localkelo/ReplyHolds.h"

namespace keyvantfuzz {

// A service registers its routes on a server; reading its saved state needs none of them served.
class UnservedServer : public localkelo::Server {
 public:
  explicit UnservedServer(std::string hostName) : hostName_(std::move(hostName)) {}

  const std::string& hostName() const override { return hostName_; }
  int port() const override { return 0; }
  // The handler is discarded, so a registered route can never be called.
  void handle(const std::string&, const std::string&, Handler) override {}
  void handleStream(const std::string&, const std::string&, const std::string&, StreamHandler) override {}
  void answerNext(const std::string&, const std::string&, std::vector<localkelo::Response>) override {}
  std::vector<localkelo::RecordedRequest> requests() const override { return {}; }
  void clearRequests() override {}
  std::vector<localkelo::RecordedAnswer> answers() const override { return {}; }
  void observeAnswers(AnswerObserver) override {}
  void prepareBeforeNextRequest(Preparation) override {}
  // The same object on each call, owned by the server and gone with it.
  localkelo::ReplyHolds& replyHolds() override { return holds_; }

 private:
  std::string hostName_;
  localkelo::ReplyHolds holds_;
};

}  // namespace keyvantfuzz
