/*
 * Answers the token requests: the form's "grant_type" selects one of two exchanges, and any other
 * value is refused. A browser sign-in comes through codeGrant first, which turns its pending grant
 * into a stored refresh token. The client then sends that token with the same client id and secret
 * to refreshGrant for access tokens.
 */
#include "localkelo/accounts/TokenEndpoint.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "localkelo/accounts/AccountsReplies.h"
#include "localkelo/accounts/FormBody.h"
#include "localkelo/accounts/RandomToken.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/JSONText.h"

namespace localkelo {
namespace {

constexpr std::size_t kRefreshTokenBytes = 24;

using Form = std::map<std::string, std::string>;

std::string field(const Form& form, const char* name) {
  const auto found = form.find(name);
  return found == form.end() ? std::string() : found->second;
}

// Empty pieces are dropped: "a,,b" gives "a" and "b", and empty text gives no scopes.
std::vector<std::string> splitScopes(const std::string& text) {
  std::vector<std::string> scopes;
  std::size_t start = 0;
  while (start <= text.size()) {
    // Without a further comma, find gives npos; the clamp to the text's size makes the last piece
    // end there and the loop stop.
    const auto end = std::min(text.find(',', start), text.size());
    if (end > start) scopes.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return scopes;
}

Response refreshGrant(AccountsData& data, const Form& form) {
  if (field(form, "refresh_token").empty()) return AccountsReplies::oauthError(400, "invalid_request");
  // One reading of the clock serves both the grant and the reply, so "expires_in" is exactly the
  // token's lifetime, 3600000.
  const auto now = platform::Clock::current()->nowMilliseconds();
  const auto granted =
      data.tokens.refresh(field(form, "refresh_token"), field(form, "client_id"),
                          field(form, "client_secret"), splitScopes(field(form, "scope")), now);
  if (!granted) return AccountsReplies::oauthError(400, "invalid_grant");
  return AccountsReplies::json(200, {{"access_token", granted->accessToken},
                                     {"expires_in", granted->expiresAtMilliseconds - now},
                                     {"token_type", "Kelo-oauthtoken"}});
}

// The code of a browser sign-in's grant, exchanged once by the client it was granted to.
Response codeGrant(AccountsData& data, const std::string& baseURL, const Form& form) {
  if (field(form, "code").empty()) return AccountsReplies::oauthError(400, "invalid_request");
  // Taken before the client and redirect checks, and not put back when one of them fails.
  const auto grant = data.signIns.takeGrant(field(form, "code"));
  if (!grant) return AccountsReplies::oauthError(400, "invalid_grant");
  if (grant->clientId != field(form, "client_id") || grant->clientSecret != field(form, "client_secret")) {
    return AccountsReplies::oauthError(400, "invalid_client");
  }
  // "rt_hash" must repeat the value the sign-in sent as "gd_rh" beside the encrypted code.
  if (grant->rtHash != field(form, "rt_hash") || grant->redirectURI != field(form, "redirect_uri")) {
    return AccountsReplies::oauthError(400, "invalid_grant");
  }
  const auto refreshToken = randomToken(kRefreshTokenBytes);
  // Bound to the grant's client id and secret, which each later refresh must present again.
  data.tokens.addRefreshToken({grant->kuid, refreshToken, grant->clientId, grant->clientSecret});
  // "hosts" is an explicit empty object because a bare {} would become null.
  const nlohmann::json meta = {
      {grant->location, {{"accounts", baseURL}, {"hosts", nlohmann::json::object()}}}};
  auto reply = AccountsReplies::json(200, {{"refresh_token", refreshToken}});
  reply.headers.emplace_back("X-Location-Meta", platform::Base64::encode(platform::JSONText::of(meta)));
  return reply;
}

}  // namespace

void TokenEndpoint::install(Server& server, std::shared_ptr<AccountsData> data) {
  server.handle("POST", kPath, [data, baseURL = server.baseURL()](const RecordedRequest& request) {
    const auto form = FormBody::parse(request.body);
    const auto grantType = field(form, "grant_type");
    if (grantType == "refresh_token") return refreshGrant(*data, form);
    if (grantType == "authorization_code") return codeGrant(*data, baseURL, form);
    return AccountsReplies::oauthError(400, "unsupported_grant_type");
  });
}

}  // namespace localkelo
