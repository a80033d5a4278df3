/*
 * Marks a named account's set-up as not completed in the shared device state. The request is
 * checked first, and a refusal is returned before any state changes.
 */
#include "localkelo/accounts/UnfinishedSetupEndpoint.h"

#include <nlohmann/json.hpp>

#include "localkelo/accounts/AccountsReplies.h"
#include "localkelo/accounts/ControlRequest.h"

namespace localkelo {
namespace {

Response leaveSetupUnfinished(const std::shared_ptr<AccountsData>& data, const std::shared_ptr<DeviceState>& state,
                              const RecordedRequest& request) {
  auto named = ControlRequest::read(*data, request, "The set-up needs an account's KUID");
  if (auto* refusal = std::get_if<Response>(&named)) return std::move(*refusal);
  const auto& kuid = std::get<ControlRequest>(named).kuid;
  // Starts from the account's current security and changes one field, so the rest is written back
  // as it was; setSecurity is what stores the change.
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
