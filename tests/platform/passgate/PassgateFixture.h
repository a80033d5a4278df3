#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/Error.h"
#include "platform/passgate/KPassgate.h"
#include "tests/support/LocalKeloFixture.h"

namespace platform::passgate::testing {

// What a token handler was given, and on which thread.
struct TokenAnswer {
  std::optional<std::string> token;
  std::optional<Error> error;
  bool onMainThread = false;
};

// The framework set up as the app sets it up, with account "1001" signed in as the app's account
// store leaves it: its refresh token known to the local accounts server, a stored access token
// that is still valid, and its data centre "us" on the local accounts server.
class PassgateFixture : public testsupport::LocalKeloFixture {
 protected:
  static constexpr const char* kService = "com.kelo.inhouse.keyvant";
  static constexpr const char* kAppGroup = "group.kelo.inhouse.iam";
  static constexpr const char* kExtensionGroup = "group.kelo.inhouse.keyvantextn";
  static constexpr const char* kClientID = "1002.CLIENT";
  static constexpr const char* kClientSecret = "secret-1001";
  static constexpr const char* kKuid = "1001";
  static constexpr const char* kScopeKey = "idpserver.profile.READ,idpserver.device.ALL";
  // The app's own accounts server, the local one.
  static constexpr const char* kHomeServer = "https://accounts.kelo.test";

  PassgateFixture();
  ~PassgateFixture() override;

  static std::vector<std::string> setUpScopes();
  // As the app gives them: its own server, which alone it trusts with an account's secrets; a
  // trailing "/" names the same server.
  static AccountsServers accountsServers();

  // The items the app's account store writes at sign-in.
  void signIn(const std::string& kuid, const std::string& refreshToken, const std::string& accessToken,
              std::int64_t expiresAt, const std::string& meta);
  void storeItem(const std::string& account, const Data& value,
                 const std::optional<std::string>& group = kAppGroup);
  std::optional<Data> item(const std::string& account) const;
  std::string usMeta(const std::string& hosts = "{}") const;
  // Location meta whose data centre "us" has this accounts server.
  static std::string usMetaNaming(const std::string& accountsServer, const std::string& hosts = "{}");

  TokenAnswer token(const std::optional<std::string>& kuid);
  TokenAnswer enhance();
  bool checkAndLogout(const std::string& kuid);
  std::size_t tokenRequests();

  // Starts an operation with a continuation and pumps the main run loop until it was called.
  template <typename Answer>
  Answer await(const std::function<void(std::function<void(Answer)>)>& start) {
    auto state = std::make_shared<std::pair<std::mutex, std::optional<Answer>>>();
    start([state](Answer answer) {
      std::lock_guard lock(state->first);
      state->second = std::move(answer);
    });
    pumpUntil([&] {
      std::lock_guard lock(state->first);
      return state->second.has_value();
    });
    std::lock_guard lock(state->first);
    return state->second.value_or(Answer{});
  }
};

}  // namespace platform::passgate::testing
