/*
 * Answers the listing, the primary change and the removal of an account's devices from the shared
 * registry. The list has one fixed path and is installed here; the other two act on a device fixed
 * in advance, so each is a handler built for one device token and returned to the caller to route.
 * Each handler is wrapped by RequestAuthentication::signedOnly, which passes on the signing device
 * as a SignedCaller. The account always comes from that caller, not from the query or the path.
 */
#include "localkelo/accounts/DeviceListEndpoints.h"

#include <nlohmann/json.hpp>

#include "localkelo/accounts/AccountsReplies.h"
#include "localkelo/accounts/DeviceReplies.h"
#include "localkelo/accounts/RequestAuthentication.h"
#include "localkelo/accounts/SelfUserEndpoints.h"

namespace localkelo {
namespace {

Response unknownDevice() { return AccountsReplies::errorList(404, "Z151", "Unknown device"); }

// A token the registry does not know and one of another account both give false, so a reply built
// on this does not tell the two apart.
bool isDeviceOf(const AccountsData& data, const std::string& kuid, const std::string& deviceToken) {
  const auto device = data.devices.find(deviceToken);
  return device && device->kuid == kuid;
}

Response listDevices(const AccountsData& data, const SignedCaller& caller) {
  auto list = nlohmann::json::array();
  for (const auto& device : data.devices.devicesOf(caller.kuid)) {
    list.push_back(DeviceReplies::device(device, device.deviceToken == caller.device.deviceToken));
  }
  return AccountsReplies::resource(200, "device", {{"device", list}});
}

Response deleteDevice(AccountsData& data, const RecordedRequest& request, const SignedCaller& caller,
                      const std::string& deviceToken) {
  if (request.header("X-HTTP-Method-Override") != "DELETE") {
    return AccountsReplies::errorList(405, "Z102", "Method not allowed");
  }
  // The successor is checked before anything is removed, so that a bad one leaves the registry as
  // it was. It must be another device of the same account: when A is deleted, make_primary=A or an
  // unknown token gives 400, while make_primary=B goes on if B is the account's.
  const auto successor = request.queryItem("make_primary");
  if (successor && (*successor == deviceToken || !isDeviceOf(data, caller.kuid, *successor))) {
    return AccountsReplies::errorList(400, "Z152", "Invalid primary device");
  }
  if (!data.devices.remove(caller.kuid, deviceToken)) return unknownDevice();
  // remove() may already have passed the role to the earliest remaining device; the named
  // successor takes it over from that one.
  if (successor) data.devices.makePrimary(caller.kuid, *successor);
  return AccountsReplies::resource(200, "device", nlohmann::json::object());
}

}  // namespace

void DeviceListEndpoints::install(Server& server, std::shared_ptr<AccountsData> data) {
  server.handle(
      "GET", std::string(SelfUserEndpoints::kBasePath) + "/device",
      RequestAuthentication::signedOnly(data, [data](const RecordedRequest&, const SignedCaller& caller) {
        return listDevices(*data, caller);
      }));
}

Server::Handler DeviceListEndpoints::primaryHandler(std::shared_ptr<AccountsData> data,
                                                    std::shared_ptr<DeviceState> state,
                                                    std::string deviceToken) {
  return RequestAuthentication::signedOnly(
      data, [data, state = std::move(state), deviceToken = std::move(deviceToken)](
                const RecordedRequest&, const SignedCaller& caller) {
        // A refusal is a 200 reply under "primary" instead of "deviceprimary", and it is looked up
        // first so that the registry stays unchanged.
        if (const auto refusal = state->primaryRefusal(caller.kuid)) {
          return AccountsReplies::resource(200, "primary", {{"primary", *refusal}});
        }
        if (!data->devices.makePrimary(caller.kuid, deviceToken)) return unknownDevice();
        return AccountsReplies::resource(200, "deviceprimary", {{"deviceprimary", {{"status", true}}}});
      });
}

Server::Handler DeviceListEndpoints::deleteHandler(std::shared_ptr<AccountsData> data,
                                                   std::string deviceToken) {
  return RequestAuthentication::signedOnly(
      data, [data, deviceToken = std::move(deviceToken)](const RecordedRequest& request,
                                                         const SignedCaller& caller) {
        return deleteDevice(*data, request, caller, deviceToken);
      });
}

}  // namespace localkelo
