/*
 * Holds refresh tokens, live access tokens and revoked access tokens in three containers under one
 * mutex. A refresh token stays in place while refresh issues access tokens from it; revokeAccount
 * removes both kinds and remembers the access tokens it removed. Each public method locks for its
 * whole run, and the mutex is not recursive, so none of them may call another.
 */
#include "localkelo/accounts/TokenStore.h"

#include <utility>

#include "localkelo/accounts/RandomToken.h"

namespace localkelo {
namespace {

constexpr std::size_t kAccessTokenBytes = 24;

}  // namespace

void TokenStore::addRefreshToken(RefreshTokenSeed seed) {
  std::lock_guard lock(mutex_);
  // The key is copied first because the seed is moved in the next line. A token added again
  // replaces its earlier entry.
  const std::string token = seed.refreshToken;
  refreshTokens_.insert_or_assign(token, std::move(seed));
}

void TokenStore::addAccessToken(AccessTokenSeed seed) {
  std::lock_guard lock(mutex_);
  const std::string token = seed.accessToken;
  accessTokens_.insert_or_assign(
      token,
      GrantedAccessToken{std::move(seed.kuid), token, seed.expiresAtMilliseconds, std::move(seed.scopes)});
}

std::optional<std::string> TokenStore::accountFor(const std::string& accessToken, std::int64_t now) const {
  std::lock_guard lock(mutex_);
  const auto found = accessTokens_.find(accessToken);
  // A token is already expired at its very expiry time: with expiry 1000 it works at 999 and is
  // refused at 1000.
  if (found == accessTokens_.end() || found->second.expiresAtMilliseconds <= now) return std::nullopt;
  return found->second.kuid;
}

std::optional<GrantedAccessToken> TokenStore::refresh(const std::string& refreshToken,
                                                      const std::string& clientId,
                                                      const std::string& clientSecret,
                                                      std::vector<std::string> scopes, std::int64_t now) {
  std::lock_guard lock(mutex_);
  const auto found = refreshTokens_.find(refreshToken);
  // An unknown token and a wrong client give the same absent result, so the caller cannot tell
  // them apart.
  if (found == refreshTokens_.end() || found->second.clientId != clientId ||
      found->second.clientSecret != clientSecret) {
    return std::nullopt;
  }
  // A token past its time is refused everywhere from now on: kept, it would only grow what is saved.
  std::erase_if(accessTokens_,
                [now](const auto& entry) { return entry.second.expiresAtMilliseconds <= now; });
  // Issued at 1,000, a token expires at 3,601,000.
  GrantedAccessToken granted{found->second.kuid, randomToken(kAccessTokenBytes),
                             now + kAccessTokenLifetimeMilliseconds, std::move(scopes)};
  accessTokens_.insert_or_assign(granted.accessToken, granted);
  return granted;
}

void TokenStore::revokeAccount(const std::string& kuid) {
  std::lock_guard lock(mutex_);
  std::erase_if(refreshTokens_, [&](const auto& entry) { return entry.second.kuid == kuid; });
  // The predicate also records each access token it removes, while the entry still exists. Expired
  // tokens not yet swept by refresh are recorded too; those already swept are not.
  std::erase_if(accessTokens_, [&](const auto& entry) {
    if (entry.second.kuid != kuid) return false;
    revokedAccessTokens_.insert(entry.first);
    return true;
  });
}

// False also for a token never known here or merely dropped after it expired.
bool TokenStore::isRevoked(const std::string& accessToken) const {
  std::lock_guard lock(mutex_);
  return revokedAccessTokens_.contains(accessToken);
}

std::vector<std::string> TokenStore::revokedAccessTokens() const {
  std::lock_guard lock(mutex_);
  return {revokedAccessTokens_.begin(), revokedAccessTokens_.end()};
}

// Adds to the revoked set without clearing it, and duplicates have no effect. Live access tokens
// are not removed.
void TokenStore::restoreRevoked(const std::vector<std::string>& accessTokens) {
  std::lock_guard lock(mutex_);
  revokedAccessTokens_.insert(accessTokens.begin(), accessTokens.end());
}

std::vector<RefreshTokenSeed> TokenStore::refreshTokensOf(const std::string& kuid) const {
  std::lock_guard lock(mutex_);
  std::vector<RefreshTokenSeed> tokens;
  // The map yields tokens in the order of their text, not of their issue.
  for (const auto& [token, seed] : refreshTokens_) {
    if (seed.kuid == kuid) tokens.push_back(seed);
  }
  return tokens;
}

std::vector<GrantedAccessToken> TokenStore::accessTokensOf(const std::string& kuid) const {
  std::lock_guard lock(mutex_);
  std::vector<GrantedAccessToken> tokens;
  for (const auto& [token, granted] : accessTokens_) {
    if (granted.kuid == kuid) tokens.push_back(granted);
  }
  return tokens;
}

std::optional<GrantedAccessToken> TokenStore::grantOf(const std::string& accessToken) const {
  std::lock_guard lock(mutex_);
  const auto found = accessTokens_.find(accessToken);
  if (found == accessTokens_.end()) return std::nullopt;
  return found->second;
}

}  // namespace localkelo
