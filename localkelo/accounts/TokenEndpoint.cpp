#include "localkelo/accounts/TokenEndpoint.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "localkelo/accounts/AccountsReplies.h"
#include "localkelo/accounts/FormBody.h"
#include "platform/foundation/Clock.h"

namespace localkelo {
namespace {

std::vector<std::string> splitScopes(const std::string& text) {
  std::vector<std::string> scopes;
  std::size_t start = 0;
  while (start <= text.size()) {
    const auto end = std::min(text.find(',', start), text.size());
    if (end > start) scopes.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return scopes;
}

Response refreshGrant(AccountsData& data, const std::map<std::string, std::string>& form) {
  const auto field = [&](const char* name) {
    const auto found = form.find(name);
    return found == form.end() ? std::string() : found->second;
  };
  if (field("refresh_token").empty()) return AccountsReplies::oauthError(400, "invalid_request");
  const auto now = platform::Clock::current()->nowMilliseconds();
  const auto granted = data.tokens.refresh(field("refresh_token"), field("client_id"), field("client_secret"),
                                           splitScopes(field("scope")), now);
  if (!granted) return AccountsReplies::oauthError(400, "invalid_grant");
  return AccountsReplies::json(200, {{"access_token", granted->accessToken},
                                     {"expires_in", granted->expiresAtMilliseconds - now},
                                     {"token_type", "Kelo-oauthtoken"}});
}

}  // namespace

void TokenEndpoint::install(Server& server, std::shared_ptr<AccountsData> data) {
  server.handle("POST", kPath, [data](const RecordedRequest& request) {
    const auto form = FormBody::parse(request.body);
    const auto grantType = form.find("grant_type");
    if (grantType != form.end() && grantType->second == "refresh_token") return refreshGrant(*data, form);
    return AccountsReplies::oauthError(400, "unsupported_grant_type");
  });
}

}  // namespace localkelo
