#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/passgate/PassgateKeychain.h"
#include "platform/passgate/TokenRefresh.h"

namespace platform {
class DispatchQueue;
}

namespace platform::ui {
class Window;
}

namespace platform::passgate {

// Where an account's refresh token and client secret may go. A data centre's accounts server
// is used only when `trusted` answers the base URL to send to; otherwise the switch to it is
// ignored and `home` is used.
struct AccountsServers {
  std::string home;
  std::function<std::optional<std::string>(const std::string& baseURL)> trusted;
};

// What the app gave at set-up.
struct PassgateSettings {
  std::string clientID;
  std::vector<std::string> scopes;
  std::string urlScheme;
  std::int64_t buildType = 0;
  AccountsServers accountsServers;
  // Kept for the framework's own screens, which the app never opens.
  std::weak_ptr<ui::Window> mainWindow;
};

// The framework's working state: its settings and the serial queue every handler runs on.
class PassgateSession : public std::enable_shared_from_this<PassgateSession> {
 public:
  using TokenHandler = std::function<void(std::optional<std::string> token, std::optional<Error> error)>;
  using LogoutHandler = std::function<void(bool loggedOut)>;

  static std::shared_ptr<PassgateSession> shared();
  // A fresh session without settings, for tests.
  static void reset();

  void configure(PassgateSettings settings);

  void token(const std::optional<std::string>& kuid, TokenHandler handler);
  void checkAndLogout(const std::string& kuid, LogoutHandler handler);
  // {"location": the account's data centre}; absent without one.
  std::optional<std::map<std::string, std::string>> dataCentreInfo(const std::string& kuid) const;
  std::optional<std::string> transformedURL(const std::string& url,
                                            const std::optional<std::string>& kuid) const;
  void enhanceScopes(TokenHandler handler);
  bool handleURL(const std::string& url);
  void clearForFirstLaunch();

  struct PrivateTag {
    explicit PrivateTag() = default;
  };
  explicit PassgateSession(PrivateTag);

 private:
  using RefreshCompletion = std::function<void(RefreshOutcome)>;

  std::optional<PassgateSettings> settings() const;
  std::optional<PassgateKeychain> keychain() const;
  // Runs on the queue: refreshes the account's token with the set-up scopes and `refreshToken` (the
  // one read for it), and stores the token granted.
  void refresh(const PassgateKeychain& keychain, const std::string& kuid,
               const std::optional<std::string>& refreshToken, RefreshCompletion completion);
  // Runs on the queue.
  void issueToken(const std::optional<std::string>& kuid, bool forceRefresh, TokenHandler handler);

  const std::shared_ptr<DispatchQueue> queue_;
  mutable std::mutex mutex_;
  std::optional<PassgateSettings> settings_;
};

}  // namespace platform::passgate
