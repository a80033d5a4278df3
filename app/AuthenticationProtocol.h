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
  // Whether the check found the account's session ended: its local sign-out and the
  // session-expired pop-up follow the call. Called once, on any thread.
  using SessionVerdict = std::function<void(bool sessionEnded)>;

  virtual ~AuthenticationProtocol() = default;

  // The account's access token; the completion may run on any thread.
  virtual void getOAuthToken(const std::optional<std::string>& kuid, TokenCompletion onCompletion) = 0;
  // The same for the current account.
  virtual void getOAuthToken(TokenCompletion onCompletion) = 0;
  // No token was had, or the server rejected the account's authorisation. `kuid` names the account
  // the request was made for; absent when it carried no token. `onVerdict`, when given, hears
  // whether the session ended.
  virtual void authenticationFailed(const std::optional<platform::Error>& error,
                                    const std::optional<std::string>& kuid, SessionVerdict onVerdict) = 0;
};

}  // namespace keyvant
