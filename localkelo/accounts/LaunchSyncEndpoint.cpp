/*
 * Answers a phone's launch sync with the details of its device, the security of its account and
 * the account's policies, if any. Each handler is built for one Base32 push token.
 * RequestAuthentication::signedCaller is given a lookup that turns the account into the device
 * registered under that token, or into the refusal to send. whyNotServable() tests a policy ahead
 * of time inside the same reply that would carry it.
 */
#include "localkelo/accounts/LaunchSyncEndpoint.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "localkelo/accounts/AccountsReplies.h"
#include "localkelo/accounts/RequestAuthentication.h"
#include "platform/foundation/Base32.h"
#include "platform/foundation/BoundedJSON.h"
#include "platform/foundation/JSONText.h"

namespace localkelo {
namespace {

Response refused(const std::string& code, const std::string& message) {
  return AccountsReplies::errorList(403, code, message);
}

// None when no device of the account is primary; userDetails() then leaves the name out of the
// reply.
std::optional<std::string> primaryDeviceName(const DeviceRegistry& devices, const std::string& kuid) {
  for (const auto& device : devices.devicesOf(kuid)) {
    if (device.isPrimary) return device.description.deviceName;
  }
  return std::nullopt;
}

// "device_token" is the server's token for the registration and "raw_device_token" the phone's
// push token. "setup_completed" is kept per account, so each phone of the account is told the
// same.
nlohmann::json deviceDetails(const RegisteredDevice& device, const AccountSecurity& security) {
  const auto& description = device.description;
  nlohmann::json details = {
      {"device_token", device.deviceToken},         {"raw_device_token", device.pushToken},
      {"device_name", description.deviceName},      {"device_info", description.deviceInfo},
      {"os_version", description.osVersion},        {"app_version", description.appVersion},
      {"apns_mode", description.apnsMode},          {"is_primary", device.isPrimary},
      {"setup_completed", security.setupCompleted}, {"secret", device.totpSecret}};
  return details;
}

nlohmann::json userDetails(const AccountsData& data, const AccountSecurity& security,
                           const std::string& kuid) {
  nlohmann::json details = {{"mode", security.mode},
                            {"mode_pref", security.modePref},
                            {"bio_type", security.bioType},
                            {"tp_secret_sync", security.tpSecretSync},
                            {"has_backup_number", security.hasBackupNumber},
                            {"restrict_signin", security.restrictSignin}};
  // Read once, so that the flag and the time agree. Without a passphrase the flag is false and
  // "passphrase_time" is missing, not zero.
  const auto passphrase = data.accounts.passphrase(kuid);
  details["has_passphrase"] = passphrase.has_value();
  if (passphrase) details["passphrase_time"] = passphrase->setAtMilliseconds;
  if (const auto name = primaryDeviceName(data.devices, kuid)) details["primary_device_name"] = *name;
  return details;
}

// The account's policies as the server keeps them; none while it has none. A kept text that is no
// JSON is left out: the reply must stay JSON.
std::optional<nlohmann::json> policies(const AccountSecurity& security) {
  nlohmann::json policies = nlohmann::json::object();
  // The pairs hold pointers to spare copies of the texts: *text is the optional, **text the JSON
  // in it. With only an MFA policy kept, the result is {"mfa_policy": ...}; with nothing usable it
  // is none, and the reply has no "policies" key.
  for (const auto& [key, text] : {std::pair{"password_policy", &security.passwordPolicy},
                                  std::pair{"mfa_policy", &security.mfaPolicy}}) {
    if (!*text) continue;
    if (auto policy = platform::BoundedJSON::parse(**text); !policy.is_discarded())
      policies[key] = std::move(policy);
  }
  if (policies.empty()) return std::nullopt;
  return policies;
}

Response launchSyncReply(nlohmann::json entry) {
  return AccountsReplies::resource(200, "launchsync",
                                   {{"launchsync", nlohmann::json::array({std::move(entry)})}});
}

}  // namespace

Server::Handler LaunchSyncEndpoint::handler(std::shared_ptr<AccountsData> data,
                                            std::shared_ptr<DeviceState> state,
                                            std::string encodedPushToken) {
  return [data = std::move(data), state = std::move(state),
          encodedPushToken = std::move(encodedPushToken)](const RecordedRequest& request) {
    const auto caller = RequestAuthentication(*data).signedCaller(
        request, [&](const std::string& kuid) -> std::variant<RegisteredDevice, Response> {
          // Compares the encoded texts as they stand, before any decoding, so another spelling of
          // the same token is refused, as is a request without the item.
          if (request.queryItem("device_token") != encodedPushToken) {
            return refused("Z111", "Device token and nonce are required");
          }
          // Text that is not Base32 and a push token under which the account has no registration
          // end in the same refusal.
          const auto pushToken = platform::Base32::decode(encodedPushToken);
          auto device = pushToken ? data->devices.findOnPhone(kuid, platform::stringFromData(*pushToken))
                                  : std::nullopt;
          if (!device) return refused("Z112", "Unknown device");
          return std::move(*device);
        });
    if (const auto* refusal = std::get_if<Response>(&caller)) return *refusal;
    const auto& device = std::get<SignedCaller>(caller).device;
    // One copy serves the device details, the user details and the policies, so they agree even if
    // the security is changed while the reply is built.
    const auto security = state->security(device.kuid);
    nlohmann::json entry = {{"device_details", deviceDetails(device, security)},
                            {"user_details", userDetails(*data, security, device.kuid)}};
    if (auto kept = policies(security)) entry["policies"] = std::move(*kept);
    return launchSyncReply(std::move(entry));
  };
}

std::optional<std::string> LaunchSyncEndpoint::whyNotServable(const nlohmann::json& policy) {
  if (!policy.is_object()) return "it is not a JSON object";
  // Measures the policy's own text without the reply around it; a policy of exactly
  // kMaxPolicyBytes bytes still passes.
  if (platform::JSONText::of(policy).size() > kMaxPolicyBytes) {
    return "it is longer than " + std::to_string(kMaxPolicyBytes) + " bytes";
  }
  // Read back as a client reads the reply that carries it.
  if (platform::BoundedJSON::parse(launchSyncReply({{"policies", {{"password_policy", policy}}}}).body)
          .is_discarded()) {
    // A policy that parses by itself can still fail here, since the reply puts at least four
    // levels around it: the outer object, the "launchsync" array, its entry and "policies".
    // Testing it as "password_policy" covers "mfa_policy" too, as both sit at the same depth.
    return "the launch sync's reply around it would nest deeper than " +
           std::to_string(platform::BoundedJSON::kMaxDepth) + " levels";
  }
  return std::nullopt;
}

}  // namespace localkelo
