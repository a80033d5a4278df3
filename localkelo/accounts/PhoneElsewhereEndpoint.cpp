/*
 * Registers a made-up phone for an account, so that the account has a device other than the ones
 * here. The request is checked in full, then a device with random tokens is built and opened
 * through the usual device endpoints, and last the account's mode is raised if asked. The reply
 * gives the new device token.
 */
#include "localkelo/accounts/PhoneElsewhereEndpoint.h"

#include <nlohmann/json.hpp>

#include "localkelo/accounts/AccountsReplies.h"
#include "localkelo/accounts/BrowserSignIns.h"
#include "localkelo/accounts/ControlRequest.h"
#include "localkelo/accounts/DeviceEndpoints.h"
#include "localkelo/accounts/RandomToken.h"

namespace localkelo {
namespace {

constexpr std::size_t kPhoneTokenBytes = 16;
// The other phone's device key; nothing here signs with it.
constexpr const char* kPublicKey =
    "MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEAmSVihPMPFitwekGPJwK+AvJnrokH95kzxCBMyj4GGiETB+MOlZ9OH4XH9DuJ+rOmY3QJDpjrAFl1zeXv60CLgMwgpgB4tPlH2BuvY8oZXIkxUAkWDybxVLhpQJVN6RQzFhbIKOi86rVWK7OmUHJpYUT0n3zcxC9FIj5eMO2A0cpQ1pw+G9AJoU9YNBhJPNQok6wt0ZxUj1GB21LmuSPLJ16XCvn2lzrQ8nH2gBtp5N7pBhsPEwwrz0pp+zs5W/AG7kvpKbqa5ySvVyfbo2foNaGfjnDfAX24hAFBb9F0IcM6c1KobMtm9GGeLEGE+cOUB+ozr5Ul+YbZKkzICQp1MwIDAQAB";

Response registerPhone(Server& server, const std::shared_ptr<AccountsData>& data,
                       const std::shared_ptr<DeviceState>& state, const RecordedRequest& request) {
  auto named = ControlRequest::read(*data, request, "The phone needs an account's KUID");
  if (auto* refusal = std::get_if<Response>(&named)) return std::move(*refusal);
  const auto& [kuid, body] = std::get<ControlRequest>(named);
  // Checked before anything is registered, so a bad value leaves no device behind. A missing
  // member counts as false.
  if (body.contains("passwordless") && !body["passwordless"].is_boolean()) {
    return AccountsReplies::errorList(400, "Z150", "\"passwordless\" is not a boolean");
  }
  const auto phone =
      PhoneElsewhereEndpoint::deviceElsewhere(kuid, PhoneElsewhereEndpoint::kDeviceName, "iPhone14,2");
  const auto registered = DeviceEndpoints::open(server, data, state, phone);
  if (body.value("passwordless", false)) {
    // Reads the security, changes the mode alone and writes it back, which keeps the other
    // settings.
    auto security = state->security(kuid);
    security.mode = 2;
    state->setSecurity(kuid, security);
  }
  return AccountsReplies::json(200, {{"device_token", registered.deviceToken}});
}

}  // namespace

DeviceSeed PhoneElsewhereEndpoint::deviceElsewhere(const std::string& kuid, const std::string& name,
                                                   const std::string& model) {
  // Both tokens are 16 random bytes, written as 32 hex digits. The prefix on the push token marks
  // the device as being elsewhere.
  DeviceSeed device{kuid, randomToken(kPhoneTokenBytes),
                    BrowserSignIns::kElsewherePushTokenPrefix + randomToken(kPhoneTokenBytes), kPublicKey};
  device.description.deviceName = name;
  device.description.deviceType = "0";
  device.description.deviceInfo = model;
  return device;
}

void PhoneElsewhereEndpoint::install(Server& server, std::shared_ptr<AccountsData> data,
                                     std::shared_ptr<DeviceState> state) {
  // The handler holds the server by reference because it opens further routes on it with each
  // request, so the server must outlive the handler.
  server.handle("POST", kPath, [&server, data, state](const RecordedRequest& request) {
    return registerPhone(server, data, state, request);
  });
}

}  // namespace localkelo
