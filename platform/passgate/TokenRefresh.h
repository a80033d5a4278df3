#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Data.h"
#include "platform/foundation/Error.h"

namespace platform::passgate {

struct RefreshGrant {
  std::string accountsBaseURL;
  std::string clientID;
  std::string clientSecret;
  std::string refreshToken;
  std::vector<std::string> scopes;
};

// What the accounts server made of a refresh grant.
struct RefreshOutcome {
  enum class Kind {
    granted,
    // The server refused the grant: the refresh token is dead.
    refused,
    // No answer to go by (transport failure, an answer of another shape): nothing is known.
    failed,
  };

  Kind kind = Kind::failed;
  std::string accessToken;
  std::int64_t expiresInMilliseconds = 0;
  std::optional<Error> error;
};

// One refresh grant at the account's accounts server, "/oauth/v2/token".
class TokenRefresh {
 public:
  // The longest a granted token may live; a reply that says longer is not understood.
  static constexpr std::int64_t kLongestLifetimeMilliseconds = 366LL * 24 * 60 * 60 * 1000;

  using Completion = std::function<void(RefreshOutcome)>;

  // The completion runs on the URL session's queue.
  static void send(const RefreshGrant& grant, Completion completion);
  // What the server's reply says: its body, if any, and its HTTP status.
  static RefreshOutcome outcomeOf(const std::optional<Data>& body, int statusCode);
};

}  // namespace platform::passgate
