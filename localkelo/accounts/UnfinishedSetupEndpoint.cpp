#include "localkelo/accounts/UnfinishedSetupEndpoint.h"

#include <nlohmann/json.hpp>

#include "localkelo/accounts/AccountsReplies.h"
#include "platform/foundation/BoundedJSON.h"

namespace localkelo {
namespace {

Response leaveSetupUnfinished(const std::shared_ptr<AccountsData>& data, const std::shared_ptr<DeviceState>& state,
                              const RecordedRequest& request) {
  const auto body = platform::BoundedJSON::parse(request.body);
  if (!body.is_object() || !body.contains("kuid") || !body["kuid"].is_string()) {
    return AccountsReplies::errorList(400, "Z150", "The set-up needs an account's KUID");
  }
  const auto kuid = body["kuid"].get<std::string>();
  if (!data->accounts.account(kuid)) return AccountsReplies::errorList(404, "Z404", "No such account");
  auto security = state->security(kuid);
  security.setupCompleted = false;
  state->setSecurity(kuid, security);
  return AccountsReplies::json(200, {{"setup_completed", false}});
}

}  // namespace

void UnfinishedSetupEndpoint::install(Server& server, std::shared_ptr<AccountsData> data,
                                      std::shared_ptr<DeviceState> state) {
  server.handle("POST", kPath, [data, state](const RecordedRequest& request) {
    return leaveSetupUnfinished(data, state, request);
  });
}

}  // namespace localkelo
