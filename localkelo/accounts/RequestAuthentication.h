#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "localkelo/LocalKelo.h"
#include "localkelo/accounts/AccountsData.h"

namespace localkelo {

// The account a device-signed request with an access token speaks for, and that account's
// registration on the phone that signed.
struct SignedCaller {
  std::string kuid;
  RegisteredDevice device;
};

// Checks the credentials of a request; a failure is the reply to send instead.
class RequestAuthentication {
 public:
  static constexpr const char* kOAuthScheme = "Kelo-oauthtoken ";

  using SignedHandler = std::function<Response(const RecordedRequest&, const SignedCaller&)>;
  // The registered device a signed request names, looked up for the token's account; else the
  // refusal.
  using DeviceFinder = std::function<std::variant<RegisteredDevice, Response>(const std::string& kuid)>;

  // A handler that runs only for a signed caller with a valid token.
  static Server::Handler signedOnly(std::shared_ptr<AccountsData> data, SignedHandler handler);
  // The same, and the token must hold the scope the request needs.
  using ScopeOfRequest = std::function<const char*(const RecordedRequest&)>;
  static Server::Handler signedWithScope(std::shared_ptr<AccountsData> data, ScopeOfRequest scope,
                                         SignedHandler handler);

  explicit RequestAuthentication(AccountsData& data) : data_(data) {}

  // The account of the unexpired token in "Authorization"; else 401 with code "Z221".
  std::variant<std::string, Response> account(const RecordedRequest& request) const;
  // The token first, so that a dead token reads as one whatever the signature; then the device the
  // query item "device_token" names.
  std::variant<SignedCaller, Response> signedCaller(const RecordedRequest& request) const;
  // The same for a request that names its device otherwise.
  std::variant<SignedCaller, Response> signedCaller(const RecordedRequest& request,
                                                    const DeviceFinder& namedDevice) const;

 private:
  // Why `device` did not sign this request: the signature in "K-Authorization" over its push token,
  // ":" and the query item "nonce" is missing or wrong, or the nonce is stale or spent. Spends the
  // nonce; none when the device signed.
  std::optional<Response> signatureRefusal(const RecordedRequest& request,
                                           const RegisteredDevice& device) const;
  // The account's registration on the phone that signed as `signer`.
  std::optional<RegisteredDevice> registrationOnSigningPhone(const std::string& kuid,
                                                             const RegisteredDevice& signer) const;

  AccountsData& data_;
};

}  // namespace localkelo
