#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/foundation/Error.h"
#include "search_ui/KOSCurrentUser.h"

namespace searchkit {

// The host's answers about the signed-in user: access tokens, the user, URLs rewritten for the
// user's data centre and the sign-out check. The host subclasses it; the base answers as a host
// without users would.
class KOSAuthAdapter {
 public:
  // May be called on any thread, at the adapter's choosing.
  using TokenCompletion =
      std::function<void(std::optional<std::string> token, std::optional<platform::Error> error)>;

  virtual ~KOSAuthAdapter() = default;

  // The base answers the empty token at once.
  virtual void getOAuthToken(TokenCompletion completion);
  // The base answers a user whose texts are all empty.
  virtual KOSCurrentUser getCurrentUser();
  // The base answers the URL unchanged.
  virtual std::string getTransformedURL(const std::string& url);
  virtual void checkAndLogout() {}
};

}  // namespace searchkit
