#include "tests/search_client/ScriptedAuthAdapter.h"

#include "platform/foundation/DispatchQueue.h"

namespace searchclienttest {

void ScriptedAuthAdapter::getOAuthToken(TokenCompletion completion) {
  if (!answersOffMainThread) {
    completion(token, tokenError);
    return;
  }
  platform::DispatchQueue::global()->async(
      [completion = std::move(completion), token = token, error = tokenError] { completion(token, error); });
}

std::string ScriptedAuthAdapter::getTransformedURL(const std::string& url) {
  ++rewriteQuestions;
  const auto rewrite = rewrites.find(url);
  return rewrite == rewrites.end() ? url : rewrite->second;
}

}  // namespace searchclienttest
