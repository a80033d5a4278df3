#include "localkelo/accounts/ModeUpdateEndpoint.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <utility>

#include "localkelo/accounts/AccountsReplies.h"
#include "localkelo/accounts/RequestAuthentication.h"

namespace localkelo {
namespace {

constexpr std::int64_t kModeOff = 0;

bool asksForMFAOff(const RecordedRequest& request) {
  const auto body = nlohmann::json::parse(request.body, nullptr, false);
  if (!body.is_object() || !body.contains("modeupdate") || !body["modeupdate"].is_object()) return false;
  const auto& update = body["modeupdate"];
  return update.size() == 1 && update.contains("mode") && update["mode"].is_number_integer() &&
         update["mode"].get<std::int64_t>() == kModeOff;
}

}  // namespace

Server::Handler ModeUpdateEndpoint::handler(std::shared_ptr<AccountsData> data,
                                            std::shared_ptr<DeviceState> state, std::string deviceToken) {
  return RequestAuthentication::signedOnly(
      std::move(data), [state = std::move(state), deviceToken = std::move(deviceToken)](
                           const RecordedRequest& request, const SignedCaller& caller) {
        if (caller.device.deviceToken != deviceToken) {
          return AccountsReplies::errorList(403, "Z114", "Signed by another device");
        }
        if (!asksForMFAOff(request)) return AccountsReplies::errorList(400, "Z140", "Invalid mode update");
        auto security = state->security(caller.kuid);
        security.mode = kModeOff;
        security.modePref = -1;
        security.bioType = 0;
        state->setSecurity(caller.kuid, security);
        return AccountsReplies::resource(200, "modeupdate", {{"modeupdate", {{"mode", kModeOff}}}});
      });
}

}  // namespace localkelo
