#include "localkelo/accounts/AccountStateControls.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "localkelo/accounts/AccountsReplies.h"
#include "localkelo/accounts/ControlRequest.h"
#include "localkelo/accounts/DeviceEndpoints.h"
#include "localkelo/accounts/PhoneElsewhereEndpoint.h"
#include "localkelo/accounts/RandomToken.h"
#include "localkelo/accounts/RecoveryNumberEndpoints.h"
#include "localkelo/accounts/SessionEndpoints.h"
#include "platform/foundation/BoundedJSON.h"
#include "platform/foundation/JSONText.h"

namespace localkelo {
namespace {

constexpr std::size_t kIdBytes = 8;
constexpr const char* kPolicyKeys[] = {"password_policy", "mfa_policy"};
// The first sample account's number: after the accounts the servers start with.
constexpr long kFirstSampleKuid = 1004;

Response malformed(const std::string& message) { return AccountsReplies::errorList(400, "Z150", message); }

// A text member of the body, not empty; none when it is missing, and `fallback` then.
std::optional<std::string> memberText(const nlohmann::json& body, const char* key,
                                      std::optional<std::string> fallback = {}) {
  if (!body.contains(key)) return fallback;
  const auto& value = body[key];
  if (!value.is_string() || value.get<std::string>().empty()) return std::nullopt;
  return value.get<std::string>();
}

Response setPolicies(const std::shared_ptr<AccountsData>& data, const std::shared_ptr<DeviceState>& state,
                     const RecordedRequest& request) {
  auto named = ControlRequest::read(*data, request, "The policies need an account's KUID");
  if (auto* refusal = std::get_if<Response>(&named)) return std::move(*refusal);
  const auto& [kuid, body] = std::get<ControlRequest>(named);
  auto security = state->security(kuid);
  bool any = false;
  for (const auto* key : kPolicyKeys) {
    if (!body.contains(key)) continue;
    if (!body[key].is_object()) return malformed(std::string("\"") + key + "\" is not an object");
    auto& kept = std::string(key) == "password_policy" ? security.passwordPolicy : security.mfaPolicy;
    kept = platform::JSONText::of(body[key]);
    any = true;
  }
  if (!any) return malformed("The policies need \"password_policy\" or \"mfa_policy\"");
  state->setSecurity(kuid, security);
  return AccountsReplies::json(200, {{"policies_set", true}});
}

Response addSession(Server& server, const std::shared_ptr<AccountsData>& data,
                    const RecordedRequest& request) {
  auto named = ControlRequest::read(*data, request, "The session needs an account's KUID");
  if (auto* refusal = std::get_if<Response>(&named)) return std::move(*refusal);
  const auto& [kuid, body] = std::get<ControlRequest>(named);
  const auto name = memberText(body, "name", "Desk");
  if (!name) return malformed("\"name\" is not a text");
  const auto id = "web-" + randomToken(kIdBytes);
  const nlohmann::json details = {{"location", "Chennai"},
                                  {"device_info", {{"device_name", *name}, {"os_name", "macOS"}}},
                                  {"browser_info", {{"browser_name", "firefox"}}}};
  SessionEndpoints::open(server, data,
                         {kuid, ActiveSession::Kind::web, id, "", "", "", platform::JSONText::of(details)});
  return AccountsReplies::json(200, {{"session_id", id}});
}

Response addDevice(Server& server, const std::shared_ptr<AccountsData>& data,
                   const std::shared_ptr<DeviceState>& state, const RecordedRequest& request) {
  auto named = ControlRequest::read(*data, request, "The device needs an account's KUID");
  if (auto* refusal = std::get_if<Response>(&named)) return std::move(*refusal);
  const auto& [kuid, body] = std::get<ControlRequest>(named);
  const auto name = memberText(body, "name");
  if (!name) return malformed("The device needs a \"name\"");
  const auto device = DeviceEndpoints::open(
      server, data, state, PhoneElsewhereEndpoint::deviceElsewhere(kuid, *name, "iPhone13,3"));
  return AccountsReplies::json(200, {{"device_token", device.deviceToken}});
}

bool isDigit(unsigned char c) { return std::isdigit(c) != 0; }

bool isPhoneNumber(const std::string& number) {
  return std::any_of(number.begin(), number.end(), isDigit) &&
         std::all_of(number.begin(), number.end(),
                     [](unsigned char c) { return isDigit(c) || c == ' ' || c == '+' || c == '-'; });
}

Response addRecoveryNumber(Server& server, const std::shared_ptr<AccountsData>& data,
                           const std::shared_ptr<DeviceState>& state, const RecordedRequest& request) {
  auto named = ControlRequest::read(*data, request, "The number needs an account's KUID");
  if (auto* refusal = std::get_if<Response>(&named)) return std::move(*refusal);
  const auto& [kuid, body] = std::get<ControlRequest>(named);
  const auto number = memberText(body, "number");
  if (!number || !isPhoneNumber(*number)) return malformed("The number needs a \"number\" of digits");
  const auto country = memberText(body, "country_code", "IN");
  if (!country) return malformed("\"country_code\" is not a text");
  const auto encrypted = "em-" + randomToken(kIdBytes);
  RecoveryNumberEndpoints::open(
      server, data, state, {kuid, *number, *country, encrypted, "dg-" + randomToken(kIdBytes), "", true});
  return AccountsReplies::json(200, {{"encrypted_mobile", encrypted}});
}

// The next free number from the first sample's on: past every account with a number for its KUID.
long nextSampleKuid(const AccountStore& accounts) {
  long next = kFirstSampleKuid;
  for (const auto& kuid : accounts.kuids()) {
    const bool numeric = !kuid.empty() && kuid.size() < 10 && std::all_of(kuid.begin(), kuid.end(), isDigit);
    if (numeric) next = std::max(next, std::stol(kuid) + 1);
  }
  return next;
}

Response addSamples(const std::shared_ptr<AccountsData>& data, const std::shared_ptr<DeviceState>& state,
                    const RecordedRequest& request) {
  const auto body = platform::BoundedJSON::parse(request.body);
  const bool counted = body.is_object() && body.contains("count") && body["count"].is_number_integer();
  const auto count = counted ? body["count"].get<long long>() : 0;
  if (count < 1 || count > AccountStateControls::kMaxSamples) {
    return malformed("The samples need a \"count\" from 1 to " +
                     std::to_string(AccountStateControls::kMaxSamples));
  }
  nlohmann::json kuids = nlohmann::json::array();
  for (long long made = 0; made < count; ++made) {
    const auto number = std::to_string(nextSampleKuid(data->accounts));
    const auto name = "Sample " + number;
    data->accounts.add({number,
                        "sample" + number + "@kelo.test",
                        {"Sample", number, name, 2, "IN", "en", "Asia/Kolkata"},
                        {},
                        {}});
    data->accounts.setPassword(number, "Sample-password");
    state->setSecurity(number, {.mode = 1, .modePref = 0});
    kuids.push_back(number);
  }
  return AccountsReplies::json(200, {{"kuids", kuids}});
}

}  // namespace

void AccountStateControls::install(Server& server, std::shared_ptr<AccountsData> data,
                                   std::shared_ptr<DeviceState> state) {
  server.handle("POST", kPoliciesPath,
                [data, state](const RecordedRequest& request) { return setPolicies(data, state, request); });
  server.handle("POST", kSessionsPath, [&server, data](const RecordedRequest& request) {
    return addSession(server, data, request);
  });
  server.handle("POST", kDevicesPath, [&server, data, state](const RecordedRequest& request) {
    return addDevice(server, data, state, request);
  });
  server.handle("POST", kRecoveryNumbersPath, [&server, data, state](const RecordedRequest& request) {
    return addRecoveryNumber(server, data, state, request);
  });
  server.handle("POST", kSamplesPath,
                [data, state](const RecordedRequest& request) { return addSamples(data, state, request); });
}

}  // namespace localkelo
