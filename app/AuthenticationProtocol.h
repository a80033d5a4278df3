#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/foundation/Error.h"

namespace keyvant {

// Where the request layer gets access tokens and reports failed authorisations.
class AuthenticationProtocol {
 public:
  using TokenCompletion =
      std::function<void(std::optional<std::string> token, std::optional<platform::Error> error)>;

  virtual ~AuthenticationProtocol() = default;

  // The account's access token; the completion may run on any thread.
  virtual void getOAuthToken(const std::optional<std::string>& kuid, TokenCompletion onCompletion) = 0;
  // The same for the current account.
  virtual void getOAuthToken(TokenCompletion onCompletion) = 0;
  // No token was had, or the server rejected the account's authorisation. `kuid` names the account
  // the request was made for; absent when it carried no token.
  virtual void authenticationFailed(const std::optional<platform::Error>& error,
                                    const std::optional<std::string>& kuid) = 0;
};

}  // namespace keyvant
