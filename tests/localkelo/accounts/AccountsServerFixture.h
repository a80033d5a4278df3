#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "localkelo/accounts/AccountsService.h"
#include "platform/net/URLRequest.h"
#include "platform/security/RsaKey.h"
#include "tests/support/LocalKeloFixture.h"

namespace localkelo::testing {

// What came back from the accounts server.
struct Reply {
  int status = 0;
  std::string body;
  std::optional<std::string> contentType;
  // Null when the body is not JSON.
  nlohmann::json json;
};

// The local servers with one account signed in on one phone: "1001" with the access token
// "at-1001", the refresh token "rt-1001" of client "client-1" and the device "dt-1001", whose
// push token is "push-1001" and whose key signs as the phone would.
class AccountsServerFixture : public testsupport::LocalKeloFixture {
 public:
  static constexpr const char* kKuid = "1001";
  static constexpr const char* kAccessToken = "at-1001";
  static constexpr const char* kRefreshToken = "rt-1001";
  static constexpr const char* kClientId = "client-1";
  static constexpr const char* kClientSecret = "secret-1";
  static constexpr const char* kDeviceToken = "dt-1001";
  static constexpr const char* kPushToken = "push-1001";
  static constexpr const char* kSelfUserPath = "/api/v1/account/self/user/self";

 protected:
  AccountsServerFixture();

 public:
  // One 2024-bit key per test run: generating is slow and any key will do.
  static const platform::security::RsaKeyPair& deviceKey();
  static const platform::security::RsaKeyPair& otherKey();
  static std::string subjectPublicKeyInfo(const platform::security::RsaKey& publicKey);

  // "device_token" and "nonce" query items and the "K-Authorization" header over `pushToken`.
  struct Signature {
    std::string query;
    std::string header;
  };
  static Signature sign(const std::string& deviceToken, const std::string& pushToken,
                        const platform::security::RsaKey& privateKey, const std::string& nonce);
  // The same with a fresh nonce.
  Signature sign(const std::string& deviceToken, const std::string& pushToken,
                 const platform::security::RsaKey& privateKey);
  // A nonce of the clock's time that no earlier request of the test used, as a phone sends it.
  std::string freshNonce();

 protected:
  AccountsService& service() { return kelo.accountsService(); }

  void seedAccount(const std::string& kuid, const std::string& accessToken);

  // Sends on the shared session and waits for the answer, pumping the main run loop.
  Reply send(const platform::net::URLRequest& request);
  Reply send(const std::string& method, const std::string& pathAndQuery,
             const std::map<std::string, std::string>& headers = {}, std::optional<std::string> body = {});
  // The same, device-signed by the fixture's phone with its access token.
  Reply sendSigned(const std::string& method, const std::string& path, std::optional<std::string> body = {},
                   const std::string& accessToken = kAccessToken);

 private:
  // Requests of one test may share a clock reading; each still needs a nonce of its own.
  std::int64_t noncesIssued_ = 0;
};

}  // namespace localkelo::testing
