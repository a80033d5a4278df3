#include "localkelo/accounts/DeviceEndpoints.h"

#include <nlohmann/json.hpp>

#include "localkelo/accounts/AccountsReplies.h"
#include "localkelo/accounts/RequestAuthentication.h"
#include "localkelo/accounts/SelfUserEndpoints.h"

namespace localkelo {

void DeviceEndpoints::install(Server& server, std::shared_ptr<AccountsData> data,
                              const std::string& deviceToken) {
  const std::string path = std::string(SelfUserEndpoints::kBasePath) + "/device/" + deviceToken + "/logout";
  server.handle("POST", path,
                RequestAuthentication::signedOnly(
                    data, [data, deviceToken](const RecordedRequest& request, const SignedCaller& caller) {
                      if (request.header("X-HTTP-Method-Override") != "DELETE") {
                        return AccountsReplies::errorList(405, "Z102", "Method not allowed");
                      }
                      if (caller.device.deviceToken != deviceToken) {
                        return AccountsReplies::errorList(403, "Z114", "Signed by another device");
                      }
                      data->tokens.revokeAccount(caller.kuid);
                      data->devices.removeAccountFromPhone(caller.kuid, caller.device.pushToken);
                      return AccountsReplies::resource(200, "logout", nlohmann::json::object());
                    }));
}

}  // namespace localkelo
