#pragma once

#include <memory>

#include "localkelo/LocalKelo.h"
#include "localkelo/accounts/AccountsData.h"
#include "localkelo/accounts/DeviceState.h"

namespace localkelo {

// The server's controls that make the states an account can be in elsewhere (its company's rules,
// its sign-ins on other machines, its other devices and numbers, more people), each a POST with a
// JSON body naming a known account by its "kuid" but the last:
// - "/accounts/policies" {"password_policy"?: {...}, "mfa_policy"?: {...}}: the policies the launch
//   sync reports under "policies" from then on, in the form the server sends them;
// - "/accounts/sessions" {"name"?}: a web session on a machine of that name; answers {"session_id"};
// - "/accounts/devices" {"name"}: another device of the account, not its primary one; answers
//   {"device_token"};
// - "/accounts/recovery-numbers" {"number", "country_code"?}: a verified recovery number; answers
//   {"encrypted_mobile"};
// - "/accounts/next-sign-in" {}: the sign-in page signs the account in next, before the others'
//   turns, as it does a person who names the account on it;
// - "/accounts/samples" {"count"}: that many new accounts, signed in to by turn with the others,
//   approving by push; answers {"kuids": [...]}.
class AccountStateControls {
 public:
  static constexpr const char* kPoliciesPath = "/accounts/policies";
  static constexpr const char* kSessionsPath = "/accounts/sessions";
  static constexpr const char* kDevicesPath = "/accounts/devices";
  static constexpr const char* kRecoveryNumbersPath = "/accounts/recovery-numbers";
  static constexpr const char* kNextSignInPath = "/accounts/next-sign-in";
  static constexpr const char* kSamplesPath = "/accounts/samples";
  // The most sample accounts one request adds.
  static constexpr int kMaxSamples = 50;

  static void install(Server& server, std::shared_ptr<AccountsData> data, std::shared_ptr<DeviceState> state);
};

}  // namespace localkelo
