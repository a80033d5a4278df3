/*
 * Lets a phone describe its own registration anew and move it to a new push token. Each handler is
 * built for one push token, and the signing device must be the one that holds it. The request is
 * checked in full against copies, so a bad field changes nothing; description and push token are
 * then written in a single registry update, and the reply shows the result.
 */
#include "localkelo/accounts/DeviceUpdateEndpoint.h"

#include <nlohmann/json.hpp>

#include "localkelo/accounts/AccountsReplies.h"
#include "localkelo/accounts/DeviceEndpoints.h"
#include "localkelo/accounts/DeviceReplies.h"
#include "localkelo/accounts/RequestAuthentication.h"
#include "platform/foundation/BoundedJSON.h"

namespace localkelo {
namespace {

Response invalidDevice() { return AccountsReplies::errorList(400, "Z150", "Invalid device details"); }

Response updateDevice(Server& server, const std::shared_ptr<AccountsData>& data,
                      const std::shared_ptr<DeviceState>& state, const RecordedRequest& request,
                      const SignedCaller& caller, const std::string& pushToken) {
  // Ties the signer to the handler's push token: a handler built for "p1" answers 403 to a device
  // that has since moved to "p2".
  if (caller.device.pushToken != pushToken) {
    return AccountsReplies::errorList(403, "Z114", "Signed by another device");
  }
  const auto body = platform::BoundedJSON::parse(request.body);
  if (!body.is_object() || !body.contains("device") || !body["device"].is_object()) return invalidDevice();
  const auto& device = body["device"];
  // Starts from the description in force, so that whatever apply() does not set keeps its value.
  auto description = caller.device.description;
  if (!DeviceDescriptionReader::apply(device, description)) return invalidDevice();
  std::string newPushToken = pushToken;
  // A missing or empty "new_device_token" keeps the current push token; one that is not text
  // refuses the whole update.
  if (const auto found = device.find("new_device_token"); found != device.end()) {
    if (!found->is_string()) return invalidDevice();
    if (!found->get_ref<const std::string&>().empty()) newPushToken = found->get<std::string>();
  }
  const auto registered = data->devices.update(caller.device.deviceToken, [&](RegisteredDevice& device) {
    device.description = description;
    device.pushToken = newPushToken;
  });
  // The registry is not locked between authentication and the update, so another request may have
  // removed the device by now.
  if (!registered) return AccountsReplies::errorList(404, "Z151", "Unknown device");
  // Comes after the update, so that the device passed on already carries the new push token.
  if (newPushToken != pushToken) DeviceEndpoints::install(server, data, state, *registered);
  return AccountsReplies::resource(200, "device", {{"device", DeviceReplies::device(*registered, true)}});
}

}  // namespace

Server::Handler DeviceUpdateEndpoint::handler(Server& server, std::shared_ptr<AccountsData> data,
                                              std::shared_ptr<DeviceState> state, std::string pushToken) {
  return RequestAuthentication::signedOnly(
      data, [&server, data, state = std::move(state), pushToken = std::move(pushToken)](
                const RecordedRequest& request, const SignedCaller& caller) {
        return updateDevice(server, data, state, request, caller, pushToken);
      });
}

}  // namespace localkelo
