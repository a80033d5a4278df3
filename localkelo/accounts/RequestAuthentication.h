#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "localkelo/LocalKelo.h"
#include "localkelo/accounts/AccountsData.h"

namespace localkelo {

// The account and device a device-signed request with an access token speaks for.
struct SignedCaller {
  std::string kuid;
  RegisteredDevice device;
};

// Checks the credentials of a request; a failure is the reply to send instead.
class RequestAuthentication {
 public:
  static constexpr const char* kOAuthScheme = "Kelo-oauthtoken ";

  using SignedHandler = std::function<Response(const RecordedRequest&, const SignedCaller&)>;
  // A handler that runs only for a signed caller with a valid token.
  static Server::Handler signedOnly(std::shared_ptr<AccountsData> data, SignedHandler handler);

  explicit RequestAuthentication(const AccountsData& data) : data_(data) {}

  // The account of the unexpired token in "Authorization"; else 401 with code "Z221".
  std::variant<std::string, Response> account(const RecordedRequest& request) const;
  // The registered device named by the query item "device_token" whose key signed
  // "K-Authorization" over its push token, ":" and the query item "nonce"; else 403.
  std::variant<RegisteredDevice, Response> signingDevice(const RecordedRequest& request) const;
  // Why the request is not signed by `device` over its push token, ":" and the query item
  // "nonce"; none when it is.
  static std::optional<Response> signatureRefusal(const RecordedRequest& request,
                                                  const RegisteredDevice& device);
  // Both: the token first, so that a dead token reads as one whatever the signature.
  std::variant<SignedCaller, Response> signedCaller(const RecordedRequest& request) const;

 private:
  const AccountsData& data_;
};

}  // namespace localkelo
