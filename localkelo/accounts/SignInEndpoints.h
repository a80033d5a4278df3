#pragma once

#include <memory>

#include "localkelo/LocalKelo.h"
#include "localkelo/accounts/AccountsData.h"

namespace localkelo {

// The browser sign-in of the mobile app:
// - GET "/oauth/v2/mobile/auth" with "client_id", "redirect_uri" and "response_type" "code": signs
//   the next account in (BrowserSignIns) and redirects (302) to the redirect URI with a page token
//   as "access_token", this server's base URL as "accounts-server" and the data centre as
//   "location";
// - POST "/oauth/v2/token/access" with the grant in its query ("client_id", "redirect_uri",
//   "token" the push token, "key" the device's Base64 SubjectPublicKeyInfo, "access_token" the
//   page token): a grant whose code and client secret are encrypted to that key, in "push_info" of
//   the reply or in a silent sign-in push;
// - POST "/oauth/user/info" with "Authorization: Kelo-oauthtoken <access token>": the account's
//   "KUID", "Email", "Display_Name", "First_Name" and "Last_Name".
// The code exchange itself is the token endpoint's.
class SignInEndpoints {
 public:
  static constexpr const char* kPagePath = "/oauth/v2/mobile/auth";
  static constexpr const char* kGrantPath = "/oauth/v2/token/access";
  static constexpr const char* kUserInfoPath = "/oauth/user/info";

  static void install(Server& server, std::shared_ptr<AccountsData> data);
};

}  // namespace localkelo
