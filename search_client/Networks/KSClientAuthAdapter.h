#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/foundation/Error.h"

namespace searchclient {

// The host's side of authentication: tokens, the signed-in user, per-data-centre URL rewriting and
// the sign-out check. The host subclasses it; the base answers an empty token at once.
class KSClientAuthAdapter {
 public:
  // Called once, on any thread; only the presence of the token counts.
  using TokenCompletion =
      std::function<void(std::optional<std::string> token, std::optional<platform::Error> error)>;

  virtual ~KSClientAuthAdapter() = default;

  virtual void getOAuthToken(TokenCompletion completion);
  virtual std::int64_t getCurrentUserKUID();
  virtual std::string getTransformedURL(const std::string& url);
  virtual void checkAndLogout();
};

}  // namespace searchclient
