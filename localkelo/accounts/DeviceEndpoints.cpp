/*
 * Connects a device's registration with the request paths that carry its tokens. Registering comes
 * first, because the paths are built from the device the registry returns; each path then gets a
 * handler that shares ownership of the server's data. The logout handler looks the path's
 * registration up again on each request, as it may have gone since the path was opened.
 */
#include "localkelo/accounts/DeviceEndpoints.h"

#include <nlohmann/json.hpp>

#include "localkelo/accounts/AccountsReplies.h"
#include "localkelo/accounts/DeviceListEndpoints.h"
#include "localkelo/accounts/DeviceUpdateEndpoint.h"
#include "localkelo/accounts/LaunchSyncEndpoint.h"
#include "localkelo/accounts/ModeUpdateEndpoint.h"
#include "localkelo/accounts/PushStatusEndpoint.h"
#include "localkelo/accounts/RequestAuthentication.h"
#include "localkelo/accounts/SelfUserEndpoints.h"
#include "platform/foundation/Base32.h"

namespace localkelo {
namespace {

std::string devicePath(const std::string& name) {
  return std::string(SelfUserEndpoints::kBasePath) + "/device/" + name;
}

void installLogout(Server& server, const std::shared_ptr<AccountsData>& data,
                   const std::string& deviceToken) {
  server.handle("POST", devicePath(deviceToken) + "/logout",
                RequestAuthentication::signedOnly(
                    data, [data, deviceToken](const RecordedRequest& request, const SignedCaller& caller) {
                      // The route matches any POST, so one without the override header gets this
                      // far and is answered with 405 before anything changes.
                      if (request.header("X-HTTP-Method-Override") != "DELETE") {
                        return AccountsReplies::errorList(405, "Z102", "Method not allowed");
                      }
                      // The path names the phone's registration of whichever account is current
                      // there, while the token names the account to sign out.
                      const auto named = data->devices.find(deviceToken);
                      // Push tokens are compared, not accounts. If the path names account A's
                      // registration and the access token belongs to B on the same phone, both
                      // carry the same push token and B is signed out. A path whose registration
                      // is gone gets the same 403.
                      if (!named || named->pushToken != caller.device.pushToken) {
                        return AccountsReplies::errorList(403, "Z114", "Signed by another device");
                      }
                      // Both calls act on the caller's account and not on the path's, so a
                      // registration of another account named by the path stays. Tokens are
                      // revoked for the account as a whole, while registrations are removed for
                      // the signing phone alone.
                      data->tokens.revokeAccount(caller.kuid);
                      data->devices.removeAccountFromPhone(caller.kuid, caller.device.pushToken);
                      return AccountsReplies::resource(200, "logout", nlohmann::json::object());
                    }));
}

}  // namespace

RegisteredDevice DeviceEndpoints::open(Server& server, const std::shared_ptr<AccountsData>& data,
                                       const std::shared_ptr<DeviceState>& state, const DeviceSeed& seed,
                                       const std::vector<std::string>& formerPushTokens) {
  // When this throws, no path has been opened yet. The returned device, not the seed, supplies the
  // tokens that the paths are built from.
  auto device = data->devices.replaceOnPhone(seed, formerPushTokens);
  install(server, data, state, device);
  return device;
}

// Only adds handlers and leaves the registry alone, so it also suits a device that is registered
// already.
void DeviceEndpoints::install(Server& server, const std::shared_ptr<AccountsData>& data,
                              const std::shared_ptr<DeviceState>& state, const RegisteredDevice& device) {
  installLogout(server, data, device.deviceToken);
  server.handle("POST", devicePath(device.deviceToken),
                DeviceListEndpoints::deleteHandler(data, device.deviceToken));
  server.handle("PUT", devicePath(device.deviceToken) + "/primary",
                DeviceListEndpoints::primaryHandler(data, state, device.deviceToken));
  // Keyed by the push token, as launchsync below is in encoded form; the other paths carry the
  // device token. Path and handler must be given the same one.
  server.handle("PUT", devicePath(device.pushToken),
                DeviceUpdateEndpoint::handler(server, data, state, device.pushToken));
  // Encoded once, so that the path and the handler hold exactly the same text.
  const auto encodedPushToken = platform::Base32::encode(platform::dataFromString(device.pushToken));
  server.handle("GET", devicePath(encodedPushToken) + "/launchsync",
                LaunchSyncEndpoint::handler(data, state, encodedPushToken));
  server.handle("PUT", devicePath(device.deviceToken) + "/modeupdate",
                ModeUpdateEndpoint::handler(data, state, device.deviceToken));
  server.handle("PUT", devicePath(device.deviceToken) + "/pushstatus",
                PushStatusEndpoint::handler(data, device.deviceToken));
}

}  // namespace localkelo
