/*
 * Plays the sign-in page's part: starts an attempt for an account, reports its state and takes a
 * typed TOTP code. start checks the JSON body, stores a SignInAttempt in data.attempts and then
 * pushes it to the account's devices; read and submitCode find it again by token id. submitCode
 * records its answer through SignInAttempts::answer, which lets an attempt be answered once. The
 * functions share no changing state beyond AccountsData.
 */
#include "localkelo/accounts/SignInAttemptEndpoints.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <utility>

#include "localkelo/accounts/AccountsReplies.h"
#include "localkelo/accounts/RandomToken.h"
#include "localkelo/accounts/TOTPCodeCheck.h"
#include "platform/foundation/BoundedJSON.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/JSONText.h"
#include "platform/foundation/PercentEncoding.h"

namespace localkelo {
namespace {

constexpr std::size_t kTokenIdBytes = 12;
constexpr const char* kAlert = "Is it you signing in?";

std::int64_t attemptTime() { return platform::Clock::current()->nowMilliseconds(); }

// One table serves both directions: start looks up a name, nameOf searches by value. A new road
// must be added here, or start refuses its name and nameOf gives an empty text.
const std::map<std::string, SignInRoad>& roadsByName() {
  static const std::map<std::string, SignInRoad> roads = {{"push", SignInRoad::push},
                                                          {"qr", SignInRoad::qr},
                                                          {"totp", SignInRoad::totp},
                                                          {"link", SignInRoad::link},
                                                          {"service", SignInRoad::service}};
  return roads;
}

std::string nameOf(SignInRoad road) {
  for (const auto& [name, value] : roadsByName())
    if (value == road) return name;
  return "";
}

// The text of a member, or `fallback` when it is missing; absent when it is not a text.
std::optional<std::string> textMember(const nlohmann::json& body, const char* key, std::string fallback = "") {
  if (!body.contains(key)) return fallback;
  if (!body[key].is_string()) return std::nullopt;
  return body[key].get<std::string>();
}

Response badRequest(const std::string& message) { return AccountsReplies::errorList(400, "Z150", message); }

// A missing app or label reads as empty and passes, while the secret must be there and not empty.
// Algorithm, digits and period keep ServiceEntry's defaults when missing: SHA1, 6 and 30.
std::optional<ServiceEntry> serviceEntryOf(const nlohmann::json& body) {
  ServiceEntry entry;
  const auto app = textMember(body, "app");
  const auto label = textMember(body, "label");
  const auto secret = textMember(body, "secret");
  const auto algorithm = textMember(body, "algorithm", entry.algorithm);
  if (!app || !label || !secret || !algorithm || secret->empty()) return std::nullopt;
  // Each key is paired with the field it fills, so both get the same check; 6.5, or a "6" in
  // quotes, refuses the whole entry.
  for (const auto& [key, field] : {std::pair{"digits", &entry.digits}, std::pair{"period", &entry.period}}) {
    if (!body.contains(key)) continue;
    if (!body[key].is_number_integer()) return std::nullopt;
    *field = body[key].get<std::int64_t>();
  }
  entry.app = *app;
  entry.label = *label;
  entry.secret = *secret;
  entry.algorithm = *algorithm;
  return entry;
}

// Encodes all but letters and digits, so that an "&" or "=" within a value cannot be taken for a
// separator: "A&B" becomes "A%26B".
std::string rfidValue(const std::string& text) {
  return platform::PercentEncoding::encode(text, platform::CharacterSet::alphanumerics());
}

// The "rfid" of the sign-in push: "key=value" pairs, each value percent-encoded.
std::string requestText(const SignInAttempt& attempt, const std::string& baseURL) {
  // A vector keeps the pairs in the order given here, where a map would sort them. A TOTP attempt
  // of KUID "42" from New York starts with "type=0&category=2&kuid=42" and has "city=New%20York"
  // further on.
  std::vector<std::pair<std::string, std::string>> parts;
  if (attempt.road == SignInRoad::qr || attempt.road == SignInRoad::totp) {
    parts = {{"type", "0"}, {"category", attempt.road == SignInRoad::qr ? "1" : "2"}};
  } else {
    parts = {{"tokenid", attempt.tokenId}};
  }
  parts.insert(parts.end(), {{"kuid", attempt.kuid},
                             {"url", baseURL},
                             {"city", attempt.city},
                             {"browser", attempt.browser},
                             {"os", attempt.os}});
  // Only the app and label go along; the entry's secret stays out of the push.
  if (attempt.service) parts.insert(parts.end(), {{"app", attempt.service->app}, {"label", attempt.service->label}});
  std::string text;
  for (const auto& [key, value] : parts) text += (text.empty() ? "" : "&") + key + "=" + rfidValue(value);
  return text;
}

// An account with no devices gets no push, yet its attempt stays pending.
void pushToPhones(const AccountsData& data, const SignInAttempt& attempt, const std::string& baseURL) {
  const nlohmann::json push = {{"aps", {{"category", "SIGNIN_PUSH"}, {"alert", kAlert}}},
                               {"rfid", requestText(attempt, baseURL)}};
  for (const auto& device : data.devices.devicesOf(attempt.kuid)) {
    data.signIns.deliverPush(device.pushToken, platform::JSONText::of(push));
  }
}

Response start(AccountsData& data, const std::string& baseURL, const RecordedRequest& request) {
  const auto body = platform::BoundedJSON::parse(request.body);
  if (!body.is_object()) return badRequest("The attempt is not a JSON object");
  const auto kuid = textMember(body, "kuid");
  const auto roadName = textMember(body, "road", "push");
  // end() stands for a road that is not a text as well as for an unknown one, so one test below
  // covers both; a missing road means push.
  const auto road = roadName ? roadsByName().find(*roadName) : roadsByName().end();
  if (!kuid || road == roadsByName().end()) return badRequest("The attempt needs a known road and a KUID");
  if (!data.accounts.account(*kuid)) return AccountsReplies::errorList(404, "Z404", "No such account");
  // Must come before value("push", true) below, which throws when the member has another type; by
  // then the attempt would already be stored.
  if (body.contains("push") && !body["push"].is_boolean()) return badRequest("\"push\" is not a boolean");

  SignInAttempt attempt;
  attempt.kuid = *kuid;
  attempt.road = road->second;
  // An id the page sends is kept, else a random one is used. Sending an id again replaces the
  // earlier attempt, and an empty one is refused below.
  const auto tokenId = textMember(body, "token_id", randomToken(kTokenIdBytes));
  const auto city = textMember(body, "city");
  const auto browser = textMember(body, "browser");
  const auto os = textMember(body, "os");
  if (!tokenId || tokenId->empty() || !city || !browser || !os) return badRequest("A member is not a text");
  attempt.tokenId = *tokenId;
  attempt.city = *city;
  attempt.browser = *browser;
  attempt.os = *os;
  if (attempt.road == SignInRoad::service) {
    attempt.service = serviceEntryOf(body);
    if (!attempt.service) return badRequest("The service's entry is incomplete");
  }
  // The lifetime is five minutes: an attempt started at 1,000,000 expires at 1,300,000.
  attempt.expiresAtMilliseconds = attemptTime() + SignInAttempts::kLifetimeMilliseconds;
  // Stored before the push goes out, so that a phone answering at once finds it.
  data.attempts.start(attempt);
  if (attempt.road != SignInRoad::link && body.value("push", true)) pushToPhones(data, attempt, baseURL);

  nlohmann::json reply = {{"token_id", attempt.tokenId}};
  if (attempt.road == SignInRoad::qr || attempt.road == SignInRoad::link) {
    reply["text"] = "code=" + attempt.tokenId + "&url=" + baseURL + "&kuid=" + attempt.kuid;
  }
  return AccountsReplies::json(200, reply);
}

nlohmann::json describe(const SignInAttempt& attempt) {
  // The clock matters only while there is no answer: an attempt approved in time stays "approved"
  // after its expiry. An unanswered one is "expired" from exactly expiresAtMilliseconds on, the
  // same limit SignInAttempts::answer uses.
  nlohmann::json state = {{"token_id", attempt.tokenId},
                          {"kuid", attempt.kuid},
                          {"road", nameOf(attempt.road)},
                          {"state", !attempt.status                ? (attemptTime() >= attempt.expiresAtMilliseconds ? "expired" : "pending")
                                    : *attempt.status == 1 ? "approved"
                                                           : "denied"}};
  if (attempt.status) state["status"] = *attempt.status;
  if (attempt.modePref) state["mode_pref"] = *attempt.modePref;
  if (attempt.answeringDevice) state["device_token"] = *attempt.answeringDevice;
  if (attempt.totpCode) state["totp_code"] = *attempt.totpCode;
  return state;
}

Response read(const AccountsData& data, const RecordedRequest& request) {
  const auto tokenId = request.queryItem("token_id");
  const auto attempt = tokenId ? data.attempts.find(*tokenId) : std::nullopt;
  if (!attempt) return AccountsReplies::errorList(404, "Z404", "No such sign-in request");
  return AccountsReplies::json(200, describe(*attempt));
}

// Whether `code` is the current code of one of the account's devices: a device removed takes its
// codes with it.
bool isCurrentCodeOfADevice(const AccountsData& data, const std::string& kuid, const std::string& code) {
  const auto devices = data.devices.devicesOf(kuid);
  return std::ranges::any_of(devices, [&code](const RegisteredDevice& device) {
    return TOTPCodeCheck::isCurrent(device.totpSecret, code);
  });
}

Response submitCode(AccountsData& data, const RecordedRequest& request) {
  const auto body = platform::BoundedJSON::parse(request.body);
  if (!body.is_object()) return badRequest("The code is not a JSON object");
  const auto tokenId = textMember(body, "token_id");
  const auto code = textMember(body, "code");
  if (!tokenId || !code) return badRequest("The code needs a token id and a code");
  // The page sends no KUID, so this first lookup supplies the one answer() demands. answer() finds
  // the attempt again under its lock, so a phone answering in between is still noticed.
  const auto attempt = data.attempts.find(*tokenId);
  if (!attempt) return AccountsReplies::errorList(404, "Z404", "No such sign-in request");
  // Both lambdas run while data.attempts is locked, so they must not call it again: its mutex is
  // not recursive.
  const auto answered = data.attempts.answer(
      *tokenId, attempt->kuid, attemptTime(),
      [&](const SignInAttempt& pending) -> std::optional<SignInAttempts::Refusal> {
        if (pending.road != SignInRoad::totp) return "This sign-in request does not take a code";
        if (!isCurrentCodeOfADevice(data, pending.kuid, *code)) return "The code is not valid";
        return std::nullopt;
      },
      [&](SignInAttempt& pending) {
        // answeringDevice stays absent, as no registered device gave this answer.
        pending.status = 1;
        pending.totpCode = *code;
      });
  if (const auto* refusal = std::get_if<SignInAttempts::Refusal>(&answered))
    return SignInAttemptEndpoints::refused(*refusal);
  return AccountsReplies::json(200, describe(std::get<SignInAttempt>(answered)));
}

}  // namespace

void SignInAttemptEndpoints::install(Server& server, std::shared_ptr<AccountsData> data) {
  // The base URL is read once, here, so it must be final before install is called.
  server.handle("POST", kAttemptPath, [data, baseURL = server.baseURL()](const RecordedRequest& request) {
    return start(*data, baseURL, request);
  });
  server.handle("GET", kAttemptPath, [data](const RecordedRequest& request) { return read(*data, request); });
  server.handle("POST", kCodePath,
                [data](const RecordedRequest& request) { return submitCode(*data, request); });
}

Response SignInAttemptEndpoints::refused(const SignInAttempts::Refusal& refusal) {
  // Compares the message text, so a refusal must carry kAnsweredBefore unchanged to get Z156.
  return AccountsReplies::errorList(400, refusal == SignInAttempts::kAnsweredBefore ? "Z156" : "Z151",
                                    refusal);
}

void SignInAttemptEndpoints::serveTexts(Server& server, std::shared_ptr<AccountsData> data) {
  server.handle("GET", kTextsPath, [data](const RecordedRequest&) {
    // Starts as an array so that an empty outbox gives [] and not null.
    auto texts = nlohmann::json::array();
    for (const auto& message : data->recoveryNumbers.outbox()) {
      texts.push_back({{"number", message.number}, {"text", message.text}});
    }
    return AccountsReplies::json(200, {{"texts", texts}});
  });
}

}  // namespace localkelo
