/*
 * Takes a phone's answer to a pending sign-in attempt. The body is parsed into one of two strict
 * shapes, either a status with a preference or a code from another service. The attempts store
 * then looks up the attempt by its token id and the caller's account, using mismatch to judge
 * whether the answer suits it and a second callback to record the answer.
 */
#include "localkelo/accounts/PushStatusEndpoint.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "localkelo/accounts/AccountsReplies.h"
#include "localkelo/accounts/RequestAuthentication.h"
#include "localkelo/accounts/SignInAttemptEndpoints.h"
#include "localkelo/accounts/TOTPCodeCheck.h"
#include "platform/foundation/BoundedJSON.h"
#include "platform/foundation/Clock.h"

namespace localkelo {
namespace {

// One of the two answers the phone sends, with exactly these members and value types.
struct PushStatus {
  // Exactly one kind of answer is filled in: status and modePref together, or totpCode alone.
  std::string tokenId;
  // The account's own attempt.
  std::optional<std::int64_t> status;
  std::optional<std::int64_t> modePref;
  // Another service's attempt.
  std::optional<std::string> totpCode;
};

// The integer test comes first, so true, "1" and 1.0 are refused and the conversions only see
// integers.
bool isFlag(const nlohmann::json& value) {
  return value.is_number_integer() && (value.get<std::int64_t>() == 0 || value.get<std::int64_t>() == 1);
}

std::optional<PushStatus> pushStatusOf(const std::string& text) {
  const auto body = platform::BoundedJSON::parse(text);
  if (!body.is_object() || body.size() != 1 || !body.contains("pushstatus")) return std::nullopt;
  const auto& answer = body["pushstatus"];
  if (!answer.is_object() || !answer.contains("token_id") || !answer["token_id"].is_string()) return std::nullopt;
  PushStatus status{answer["token_id"].get<std::string>(), std::nullopt, std::nullopt, std::nullopt};
  // The size test turns away unknown members. With "token_id" already found, three members leave
  // room for just "status" and "mode_pref": {"token_id": "t", "status": 1, "mode_pref": 0} passes,
  // and one more member makes it invalid.
  if (answer.size() == 3 && answer.contains("status") && isFlag(answer["status"]) &&
      answer.contains("mode_pref") && isFlag(answer["mode_pref"])) {
    status.status = answer["status"].get<std::int64_t>();
    status.modePref = answer["mode_pref"].get<std::int64_t>();
    return status;
  }
  if (answer.size() == 2 && answer.contains("totp_code") && answer["totp_code"].is_string()) {
    status.totpCode = answer["totp_code"].get<std::string>();
    return status;
  }
  return std::nullopt;
}

// Gives the reason why the answer does not suit the attempt, or nothing when it does. A code fits
// only an attempt that carries a service entry, and a plain status only one that carries none.
std::optional<SignInAttempts::Refusal> mismatch(const PushStatus& answer, const SignInAttempt& attempt) {
  if (answer.totpCode) {
    if (!attempt.service) return "This sign-in request is not another service's";
    const auto& entry = *attempt.service;
    // The code is checked with the algorithm, digits and period of that service's own entry, not
    // with fixed settings.
    if (!TOTPCodeCheck::isCurrent(entry.secret, *answer.totpCode, entry.algorithm, entry.digits, entry.period)) {
      return "The code is not valid";
    }
    return std::nullopt;
  }
  if (attempt.service) return "This sign-in request needs the service's code";
  if (attempt.road == SignInRoad::totp) return "This sign-in request is answered with a code on the page";
  return std::nullopt;
}

}  // namespace

Server::Handler PushStatusEndpoint::handler(std::shared_ptr<AccountsData> data, std::string deviceToken) {
  return RequestAuthentication::signedOnly(
      data, [data, deviceToken = std::move(deviceToken)](const RecordedRequest& request, const SignedCaller& caller) {
        if (caller.device.deviceToken != deviceToken) {
          return AccountsReplies::errorList(403, "Z114", "Signed by another device");
        }
        const auto answer = pushStatusOf(request.body);
        if (!answer) return AccountsReplies::errorList(400, "Z152", "Invalid push status");
        // The callbacks capture locals by reference, which holds because they are used during this
        // call.
        const auto answered = data->attempts.answer(
            answer->tokenId, caller.kuid, platform::Clock::current()->nowMilliseconds(),
            [&](const SignInAttempt& attempt) { return mismatch(*answer, attempt); },
            [&](SignInAttempt& attempt) {
              // An answer by code has no status of its own; the code itself is the consent, so it
              // is recorded as 1. A plain answer keeps its 0 or 1.
              attempt.status = answer->status.value_or(1);
              attempt.modePref = answer->modePref;
              attempt.totpCode = answer->totpCode;
              attempt.answeringDevice = caller.device.deviceToken;
            });
        if (const auto* refusal = std::get_if<SignInAttempts::Refusal>(&answered)) {
          return SignInAttemptEndpoints::refused(*refusal);
        }
        return AccountsReplies::resource(200, "pushstatus", {{"pushstatus", {{"token_id", answer->tokenId}}}});
      });
}

}  // namespace localkelo
