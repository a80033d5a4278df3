/*
 * Answers the client's token requests with values the test has set: at once, from the global
 * queue, or later through releaseHeldTokens().
 */
#include "tests/search_client/ScriptedAuthAdapter.h"

#include "platform/foundation/DispatchQueue.h"

namespace searchclienttest {

void ScriptedAuthAdapter::getOAuthToken(TokenCompletion completion) {
  if (holdsTokens) {
    std::lock_guard lock(mutex_);
    held_.push_back(std::move(completion));
    return;
  }
  if (!answersOffMainThread) {
    completion(token, tokenError);
    return;
  }
  platform::DispatchQueue::global()->async(
      [completion = std::move(completion), token = token, error = tokenError] { completion(token, error); });
}

void ScriptedAuthAdapter::releaseHeldTokens() {
  holdsTokens = false;
  std::vector<TokenCompletion> held;
  {
    std::lock_guard lock(mutex_);
    // Swapping the list out lets the completions run without the lock, so one that asks for a
    // token again cannot block on mutex_.
    held.swap(held_);
  }
  for (auto& completion : held) completion(token, tokenError);
}

std::string ScriptedAuthAdapter::getTransformedURL(const std::string& url) {
  ++rewriteQuestions;
  const auto rewrite = rewrites.find(url);
  return rewrite == rewrites.end() ? url : rewrite->second;
}

}  // namespace searchclienttest
