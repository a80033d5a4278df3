/*
 * Registers a phone for the account of the request's access token and answers with the new
 * registration. The body is checked in stages, each ending in a 400, before DeviceEndpoints::open
 * gets the seed and the push tokens whose registrations are to give way. The listener in
 * DeviceState hears of the device after that call has succeeded and before the reply is built.
 */
#include "localkelo/accounts/DeviceRegistrationEndpoint.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

#include "localkelo/accounts/AccountsReplies.h"
#include "localkelo/accounts/DeviceEndpoints.h"
#include "localkelo/accounts/DeviceReplies.h"
#include "localkelo/accounts/RandomToken.h"
#include "localkelo/accounts/RequestAuthentication.h"
#include "localkelo/accounts/SelfUserEndpoints.h"
#include "platform/foundation/BoundedJSON.h"

namespace localkelo {
namespace {

constexpr std::size_t kDeviceTokenBytes = 16;

Response invalidDevice(const std::string& message) {
  return AccountsReplies::errorList(400, "Z150", message);
}

// A missing key and a value that is not text both read as empty, so the caller's one check for
// empty texts covers both.
std::string deviceText(const nlohmann::json& device, const char* key) {
  const auto found = device.find(key);
  return found != device.end() && found->is_string() ? found->get<std::string>() : std::string();
}

Response registerDevice(Server& server, const std::shared_ptr<AccountsData>& data,
                        const std::shared_ptr<DeviceState>& state, const RecordedRequest& request) {
  const auto kuid = RequestAuthentication(*data).account(request);
  if (const auto* refusal = std::get_if<Response>(&kuid)) return *refusal;
  const auto body = platform::BoundedJSON::parse(request.body);
  if (!body.is_object() || !body.contains("device") || !body["device"].is_object()) {
    return invalidDevice("A device object is required");
  }
  const auto& device = body["device"];
  DeviceSeed seed{std::get<std::string>(kuid), randomToken(kDeviceTokenBytes),
                  deviceText(device, "device_token"), deviceText(device, "public_key")};
  if (seed.pushToken.empty() || seed.publicKey.empty()) {
    return invalidDevice("Public key and device token are required");
  }
  if (!DeviceDescriptionReader::apply(device, seed.description)) {
    return invalidDevice("Invalid device details");
  }
  // For a phone that sends "device_token": "B" and "old_device_token": "A" this holds {"B", "A"};
  // without an old token it holds {"B"} alone.
  std::vector<std::string> formerPushTokens{seed.pushToken};
  if (seed.description.oldDeviceToken) formerPushTokens.push_back(*seed.description.oldDeviceToken);
  std::optional<RegisteredDevice> registered;
  try {
    // The checks above only ask that the key is not empty. One that cannot be read shows here as
    // std::invalid_argument, which the catch turns into a 400.
    registered = DeviceEndpoints::open(server, data, state, seed, formerPushTokens);
  } catch (const std::invalid_argument&) {
    return invalidDevice("Invalid public key");
  }
  state->phoneRegistered(*registered);
  return AccountsReplies::resource(201, "device", {{"device", DeviceReplies::device(*registered, true)}});
}

}  // namespace

void DeviceRegistrationEndpoint::install(Server& server, std::shared_ptr<AccountsData> data,
                                         std::shared_ptr<DeviceState> state) {
  // The server is captured by reference and must outlive the handler; the data and state are
  // shared pointers, which the handler keeps alive.
  server.handle("POST", std::string(SelfUserEndpoints::kBasePath) + "/device",
                [&server, data = std::move(data), state = std::move(state)](const RecordedRequest& request) {
                  return registerDevice(server, data, state, request);
                });
}

}  // namespace localkelo
