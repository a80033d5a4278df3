#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"
#include "search_client/Networks/KSClientAuthAdapter.h"

namespace searchclienttest {

// A host adapter whose answers the test sets up before the client asks.
class ScriptedAuthAdapter final : public searchclient::KSClientAuthAdapter {
 public:
  void getOAuthToken(TokenCompletion completion) override;
  std::int64_t getCurrentUserKUID() override { return kuid; }
  std::string getTransformedURL(const std::string& url) override;
  void checkAndLogout() override { ++logoutChecks; }
  // Answers the questions held so far, on the caller's thread.
  void releaseHeldTokens();

  std::optional<std::string> token = "user-token";
  std::optional<platform::Error> tokenError;
  // The token comes from a background thread, as the single-sign-on framework may answer.
  bool answersOffMainThread = false;
  // The answers wait for releaseHeldTokens(), as a sign-on framework that refreshes first keeps them.
  std::atomic<bool> holdsTokens{false};
  std::int64_t kuid = 4711;
  // URL texts the adapter rewrites; others come back unchanged.
  std::map<std::string, std::string> rewrites;

  std::atomic<int> logoutChecks{0};
  std::atomic<int> rewriteQuestions{0};

 private:
  std::mutex mutex_;
  std::vector<TokenCompletion> held_;
};

}  // namespace searchclienttest
