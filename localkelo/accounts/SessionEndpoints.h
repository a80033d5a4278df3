#pragma once

#include <memory>

#include "localkelo/LocalKelo.h"
#include "localkelo/accounts/AccountsData.h"

namespace localkelo {

// The account's active sessions, device-signed with an access token:
// - GET "/api/v1/account/self/user/self?include=WebSessions,TPAppSessions,KeloAppSessions" lists
//   those named as {"user": {"web_sessions", "tpapp_sessions", "kapp_sessions": [{"app_name",
//   "app_sessions"}]}};
// - a DELETE sent as POST with "X-HTTP-Method-Override" to ".../websessions/<id>",
//   ".../tpappsessions/<id>" or ".../keloapps/<client>/keloappsessions/<id>" ends one session; the
//   asking device's own session and the primary device's are refused.
class SessionEndpoints {
 public:
  static void install(Server& server, std::shared_ptr<AccountsData> data);
  // Keeps the session and opens its sign-out path.
  static void open(Server& server, const std::shared_ptr<AccountsData>& data, ActiveSession session);
};

}  // namespace localkelo
