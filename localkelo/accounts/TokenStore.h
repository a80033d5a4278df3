#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace localkelo {

// A refresh token of an account, bound to the OAuth client it was issued to.
struct RefreshTokenSeed {
  std::string kuid;
  std::string refreshToken;
  std::string clientId;
  std::string clientSecret;
};

struct AccessTokenSeed {
  std::string kuid;
  std::string accessToken;
  std::int64_t expiresAtMilliseconds = 0;
  std::vector<std::string> scopes;
};

// An access token the server handed out.
struct GrantedAccessToken {
  std::string kuid;
  std::string accessToken;
  std::int64_t expiresAtMilliseconds = 0;
  std::vector<std::string> scopes;
};

// The OAuth tokens of every account, shared by the server's worker threads and the test. Times
// are the current clock's milliseconds, so tests expire tokens by advancing it.
class TokenStore {
 public:
  static constexpr std::int64_t kAccessTokenLifetimeMilliseconds = 3'600'000;

  void addRefreshToken(RefreshTokenSeed seed);
  void addAccessToken(AccessTokenSeed seed);

  // The account of a token that has not expired at `now`.
  std::optional<std::string> accountFor(const std::string& accessToken, std::int64_t now) const;
  // A new access token for a refresh grant; absent when the token is unknown or was issued to
  // another client. Every access token expired by `now` is dropped.
  std::optional<GrantedAccessToken> refresh(const std::string& refreshToken, const std::string& clientId,
                                            const std::string& clientSecret, std::vector<std::string> scopes,
                                            std::int64_t now);
  // Every token of the account stops working.
  void revokeAccount(const std::string& kuid);

  std::vector<RefreshTokenSeed> refreshTokensOf(const std::string& kuid) const;
  std::vector<GrantedAccessToken> accessTokensOf(const std::string& kuid) const;
  // The token as handed out or seeded, expired or not; absent for a token the server never knew,
  // has revoked or dropped once expired.
  std::optional<GrantedAccessToken> grantOf(const std::string& accessToken) const;
  // An access token of an account whose tokens were revoked; what other servers refuse.
  bool isRevoked(const std::string& accessToken) const;
  std::vector<std::string> revokedAccessTokens() const;
  // Puts back the tokens revoked in an earlier run.
  void restoreRevoked(const std::vector<std::string>& accessTokens);

 private:
  mutable std::mutex mutex_;
  std::map<std::string, RefreshTokenSeed> refreshTokens_;
  std::map<std::string, GrantedAccessToken> accessTokens_;
  std::set<std::string> revokedAccessTokens_;
};

}  // namespace localkelo
