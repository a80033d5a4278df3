/*
 * Serves POST requests that put accounts into a wanted state: their policies, web sessions,
 * devices, recovery numbers and next sign-in, and whole batches of sample accounts. All but the
 * samples start with ControlRequest::read(), which gives either the account and the body or the
 * refusal to answer with. Policies, sessions, devices and numbers are changed first and measured
 * after, and taken back with a 507 when the saved state no longer fits. addSamples() asks for its
 * room beforehand, so it has nothing to take back. The handlers share one AccountsData and one
 * DeviceState.
 */
#include "localkelo/accounts/AccountStateControls.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

#include "localkelo/accounts/AccountsReplies.h"
#include "localkelo/accounts/ControlRequest.h"
#include "localkelo/accounts/DeviceEndpoints.h"
#include "localkelo/accounts/LaunchSyncEndpoint.h"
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
constexpr std::int64_t kFirstSampleKuid = 1004;
// The largest KUID a sample takes: the app reads a KUID as a signed 64-bit number.
constexpr std::int64_t kLastSampleKuid = 999'999'999'999'999'999;
// More than a sample account takes in the server's saved state.
constexpr std::size_t kSampleAccountBytes = 4096;

Response malformed(const std::string& message) { return AccountsReplies::errorList(400, "Z150", message); }

// A change stays only while what the server keeps for its next run still fits its room; past it,
// `undo` takes the change back, and the refusal says why.
template <class Undo>
std::optional<Response> refusedForRoom(const AccountsData& data, Undo undo) {
  // The caller makes its change before this call: measured earlier, the change itself would not be
  // counted.
  if (data.room.fits()) return std::nullopt;
  undo();
  return AccountsReplies::errorList(507, "Z151", data.room.refusal("accounts server"));
}

// A text member of the body, not empty; none when it is missing, and `fallback` then.
std::optional<std::string> memberText(const nlohmann::json& body, const char* key,
                                      std::optional<std::string> fallback = {}) {
  // The fallback stands in for a missing member only: {"name": ""} or {"name": 5} gives none, so
  // the caller refuses it instead of quietly using the default.
  if (!body.contains(key)) return fallback;
  const auto& value = body[key];
  // The type is checked first, as get<std::string>() throws on a value that is not a text.
  if (!value.is_string() || value.get<std::string>().empty()) return std::nullopt;
  return value.get<std::string>();
}

Response setPolicies(const std::shared_ptr<AccountsData>& data, const std::shared_ptr<DeviceState>& state,
                     const RecordedRequest& request) {
  auto named = ControlRequest::read(*data, request, "The policies need an account's KUID");
  if (auto* refusal = std::get_if<Response>(&named)) return std::move(*refusal);
  const auto& [kuid, body] = std::get<ControlRequest>(named);
  // Kept whole, so that the undo below restores both policies and everything else in the account's
  // security at once.
  const auto before = state->security(kuid);
  // Both keys are worked into a copy that is stored only after the loop: a good "password_policy"
  // beside an "mfa_policy" that is an array answers 400 and changes neither.
  auto security = before;
  bool any = false;
  for (const auto* key : kPolicyKeys) {
    if (!body.contains(key)) continue;
    if (!body[key].is_object()) return malformed(std::string("\"") + key + "\" is not an object");
    // Refused before it is stored, so that the trouble is told to whoever sets the policy and not
    // met at a later launch sync.
    if (const auto why = LaunchSyncEndpoint::whyNotServable(body[key]))
      return malformed(std::string("The launch sync cannot send this \"") + key + "\": " + *why);
    // A policy the body does not mention keeps its earlier text.
    auto& kept = std::string(key) == "password_policy" ? security.passwordPolicy : security.mfaPolicy;
    kept = platform::JSONText::of(body[key]);
    any = true;
  }
  // A body with neither key is refused, so that "policies_set" is not answered when nothing was
  // set.
  if (!any) return malformed("The policies need \"password_policy\" or \"mfa_policy\"");
  state->setSecurity(kuid, security);
  if (auto refusal = refusedForRoom(*data, [&] { state->setSecurity(kuid, before); }))
    return std::move(*refusal);
  return AccountsReplies::json(200, {{"policies_set", true}});
}

Response addSession(Server& server, const std::shared_ptr<AccountsData>& data,
                    const RecordedRequest& request) {
  auto named = ControlRequest::read(*data, request, "The session needs an account's KUID");
  if (auto* refusal = std::get_if<Response>(&named)) return std::move(*refusal);
  const auto& [kuid, body] = std::get<ControlRequest>(named);
  // A missing name becomes "Desk"; one that is there but empty or not a text is refused.
  const auto name = memberText(body, "name", "Desk");
  if (!name) return malformed("\"name\" is not a text");
  // Made here and not taken from the caller: the same id opens the session, removes it again if
  // there is no room, and is the answer.
  const auto id = "web-" + randomToken(kIdBytes);
  const nlohmann::json details = {{"location", "Chennai"},
                                  {"device_info", {{"device_name", *name}, {"os_name", "macOS"}}},
                                  {"browser_info", {{"browser_name", "firefox"}}}};
  SessionEndpoints::open(server, data,
                         {kuid, ActiveSession::Kind::web, id, "", "", "", platform::JSONText::of(details)});
  if (auto refusal = refusedForRoom(*data, [&] { data->sessions.remove(ActiveSession::Kind::web, "", id); }))
    return std::move(*refusal);
  return AccountsReplies::json(200, {{"session_id", id}});
}

Response signInNext(const std::shared_ptr<AccountsData>& data, const RecordedRequest& request) {
  auto named = ControlRequest::read(*data, request, "The sign-in needs an account's KUID");
  if (auto* refusal = std::get_if<Response>(&named)) return std::move(*refusal);
  data->signIns.queue(std::get<ControlRequest>(named).kuid);
  return AccountsReplies::json(200, nlohmann::json::object());
}

Response addDevice(Server& server, const std::shared_ptr<AccountsData>& data,
                   const std::shared_ptr<DeviceState>& state, const RecordedRequest& request) {
  auto named = ControlRequest::read(*data, request, "The device needs an account's KUID");
  if (auto* refusal = std::get_if<Response>(&named)) return std::move(*refusal);
  const auto& [kuid, body] = std::get<ControlRequest>(named);
  // No fallback here, unlike for a session: a name that is missing, empty or not a text gives the
  // same refusal.
  const auto name = memberText(body, "name");
  if (!name) return malformed("The device needs a \"name\"");
  // The device's token is known only from what open() returns; both the undo and the answer need
  // it.
  const auto device = DeviceEndpoints::open(
      server, data, state, PhoneElsewhereEndpoint::deviceElsewhere(kuid, *name, "iPhone13,3"));
  if (auto refusal = refusedForRoom(*data, [&] { data->devices.remove(kuid, device.deviceToken); }))
    return std::move(*refusal);
  return AccountsReplies::json(200, {{"device_token", device.deviceToken}});
}

// Takes an unsigned char because std::isdigit is undefined for the negative values a plain char
// can have.
bool isDigit(unsigned char c) { return std::isdigit(c) != 0; }

// Needs at least one digit, and nothing but digits, spaces, plus and minus signs: "+91 98-76"
// passes, while "+ -" has no digit and "(044) 123" has brackets.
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
  // The order matters: `number` may be looked into only once it is known to be there.
  if (!number || !isPhoneNumber(*number)) return malformed("The number needs a \"number\" of digits");
  const auto country = memberText(body, "country_code", "IN");
  if (!country) return malformed("\"country_code\" is not a text");
  // A random token, not derived from the number: adding the same number twice gives two different
  // ones. It is also the key by which the undo finds this entry and no other.
  const auto encrypted = "em-" + randomToken(kIdBytes);
  RecoveryNumberEndpoints::open(
      server, data, state, {kuid, *number, *country, encrypted, "dg-" + randomToken(kIdBytes), "", true});
  if (auto refusal = refusedForRoom(*data, [&] { data->recoveryNumbers.remove(kuid, encrypted); }))
    return std::move(*refusal);
  return AccountsReplies::json(200, {{"encrypted_mobile", encrypted}});
}

// Every account whose KUID is a number counts, however long: past the largest a sample takes, none
// is left.
std::optional<std::int64_t> nextSampleKuid(const AccountStore& accounts) {
  // The answer is one past the highest numeric KUID, and gaps are not filled: with 1001 and 2000
  // known it is 2001, and with none above 1003 it stays 1004.
  std::int64_t next = kFirstSampleKuid;
  for (const auto& kuid : accounts.kuids()) {
    // The empty check is needed because all_of holds for an empty text, which would then fail to
    // parse and end the search.
    if (kuid.empty() || !std::all_of(kuid.begin(), kuid.end(), isDigit)) continue;
    std::int64_t number = 0;
    const auto [end, problem] = std::from_chars(kuid.data(), kuid.data() + kuid.size(), number);
    // A KUID too long for 64 bits, say of 25 digits, comes back as a range error and means that
    // none is left, just as one at the limit does. Stopping there also keeps `number + 1` below
    // from overflowing.
    if (problem != std::errc() || number >= kLastSampleKuid) return std::nullopt;
    next = std::max(next, number + 1);
  }
  return next;
}

Response addSamples(const std::shared_ptr<AccountsData>& data, const std::shared_ptr<DeviceState>& state,
                    const RecordedRequest& request) {
  const auto body = platform::BoundedJSON::parse(request.body);
  // The checks run in this order because a const json must not be indexed by a key it lacks. A
  // count such as "3" or 3.0 is no integer and becomes 0, which the range check refuses.
  const bool counted = body.is_object() && body.contains("count") && body["count"].is_number_integer();
  const auto count = counted ? body["count"].get<long long>() : 0;
  if (count < 1 || count > AccountStateControls::kMaxSamples) {
    return malformed("The samples need a \"count\" from 1 to " +
                     std::to_string(AccountStateControls::kMaxSamples));
  }
  const auto first = nextSampleKuid(data->accounts);
  // The last KUID of the batch, first + count - 1, must not pass the limit: for a count of 3,
  // `first` may be at most 999'999'999'999'999'997.
  if (!first || *first > kLastSampleKuid - (count - 1)) {
    return AccountsReplies::errorList(409, "Z150",
                                      "No KUID up to " + std::to_string(kLastSampleKuid) + " is left for " +
                                          std::to_string(count) + " sample accounts");
  }
  // Asked for the whole batch before the first account is added, so a refusal leaves none behind:
  // 10 samples need room for 40,960 bytes.
  if (!data->room.fits(static_cast<std::size_t>(count) * kSampleAccountBytes)) {
    return AccountsReplies::errorList(507, "Z151", data->room.refusal("accounts server"));
  }
  nlohmann::json kuids = nlohmann::json::array();
  for (long long made = 0; made < count; ++made) {
    // The KUIDs of a batch follow one another: a count of 3 from 1004 makes 1004, 1005 and 1006,
    // answered in that order as texts. The number also goes into the mail address and the names,
    // which keeps the samples apart.
    const auto number = std::to_string(*first + made);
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

// Each handler holds its own shared pointers, so the data lives as long as the handlers do. Those
// that open something hold `server` by reference and must not outlive it.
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
  server.handle("POST", kNextSignInPath,
                [data](const RecordedRequest& request) { return signInNext(data, request); });
  server.handle("POST", kSamplesPath,
                [data, state](const RecordedRequest& request) { return addSamples(data, state, request); });
}

}  // namespace localkelo
