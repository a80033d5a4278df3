/*
 * Manages the recovery phone numbers of a signed-in account: listing, adding, resending, verifying
 * and removing them. Listing and adding share one fixed path, while each number gets its own
 * routes when it is opened, whether by a request here or by another caller of open. Handlers act
 * on the account of the signed caller. After a change to the verified numbers, the account's
 * security is updated to say whether it has a backup number.
 */
#include "localkelo/accounts/RecoveryNumberEndpoints.h"

#include <nlohmann/json.hpp>
#include <string>

#include "localkelo/accounts/AccountsReplies.h"
#include "localkelo/accounts/RequestAuthentication.h"
#include "localkelo/accounts/ResourceBody.h"
#include "localkelo/accounts/SelfUserEndpoints.h"
#include "platform/foundation/CharacterSet.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/phonenumbers/PhoneNumberUtility.h"

namespace localkelo {
namespace {

std::string numbersPath() { return std::string(SelfUserEndpoints::kBasePath) + "/mfamobile"; }

Response invalidNumber() { return AccountsReplies::errorList(400, "Z160", "Invalid recovery number"); }

// The digest in this reply is what the phone must send back, both to ask for a resend and to
// verify the number.
Response pendingReply(int status, const RecoveryNumber& number) {
  return AccountsReplies::resource(
      status, "mfamobile",
      {{"mfamobile", {{"encryptedMobile", number.encryptedMobile}, {"digest", number.digest}}}});
}

// Recomputes the flag from the list of verified numbers, so it is right after an addition as well
// as a removal. Call it after the list has changed; a pending number does not count.
void noteBackupNumber(const AccountsData& data, DeviceState& state, const std::string& kuid) {
  auto security = state.security(kuid);
  security.hasBackupNumber = !data.recoveryNumbers.verified(kuid).empty();
  state.setSecurity(kuid, security);
}

// The number as a person reads it, as the sample numbers are kept; as it was sent when it is no
// valid number of its country.
std::string readableNumber(const RecoveryNumber& number) {
  return platform::phone::PhoneNumberUtility::internationalFormat(number.mobile, number.countryCode)
      .value_or(number.mobile);
}

Response list(const AccountsData& data, const SignedCaller& caller) {
  auto numbers = nlohmann::json::array();
  for (const auto& number : data.recoveryNumbers.verified(caller.kuid)) {
    // The entry is built before it is appended, so numbers.empty() is true for the first number
    // only, and that one is marked primary.
    numbers.push_back({{"r_mobile", readableNumber(number)},
                       {"e_mobile", number.encryptedMobile},
                       {"is_primary", numbers.empty()}});
  }
  return AccountsReplies::resource(200, "mfamobile", {{"mfamobile", numbers}});
}

// The presence of "digest" decides the action: with it, a pending number is sent again and
// answered with 200; without it, a new number is added and answered with 201.
Response addOrResend(Server& server, const std::shared_ptr<AccountsData>& data,
                     const std::shared_ptr<DeviceState>& state, const RecordedRequest& request,
                     const SignedCaller& caller) {
  using enum ValueKind;
  const auto fields = ResourceBody::fields(request.body, "mfamobile");
  if (!fields) return invalidNumber();
  if (ResourceBody::hasExactly(*fields, {{"mobile", text}, {"countrycode", text}, {"digest", text}})) {
    // The pending number is found by account and digest; the "mobile" and "countrycode" sent along
    // must be text but are not used.
    const auto number = data->recoveryNumbers.resend(caller.kuid, (*fields)["digest"].get<std::string>());
    if (!number) return AccountsReplies::errorList(400, "Z161", "No such pending number");
    return pendingReply(200, *number);
  }
  // The emptiness test reads "mobile" only once hasExactly has shown that it is there and is text.
  if (!ResourceBody::hasExactly(*fields, {{"mobile", text}, {"countrycode", text}}) ||
      (*fields)["mobile"].get<std::string>().empty()) {
    return invalidNumber();
  }
  const auto number = data->recoveryNumbers.add(caller.kuid, (*fields)["mobile"].get<std::string>(),
                                                (*fields)["countrycode"].get<std::string>());
  // Stores the number and opens its routes before the reply, so the phone can verify it as soon as
  // it has the answer.
  RecoveryNumberEndpoints::open(server, data, state, number);
  return pendingReply(201, number);
}

// The encrypted number comes from the route, the code and digest from the body, and the account
// from the signature; all four go into the check.
Response verify(AccountsData& data, DeviceState& state, const RecordedRequest& request,
                const SignedCaller& caller, const std::string& encryptedMobile) {
  using enum ValueKind;
  const auto fields = ResourceBody::fields(request.body, "mfamobile");
  if (!fields || !ResourceBody::hasExactly(*fields, {{"code", text}, {"digest", text}}))
    return invalidNumber();
  const auto verified =
      data.recoveryNumbers.verify(caller.kuid, encryptedMobile, (*fields)["digest"].get<std::string>(),
                                  (*fields)["code"].get<std::string>());
  if (const auto* refusal = std::get_if<RecoveryNumbers::Refusal>(&verified)) {
    return AccountsReplies::errorList(400, "Z162", *refusal);
  }
  // Reached only after a successful check, when the account's verified numbers may have gone from
  // none to one.
  noteBackupNumber(data, state, caller.kuid);
  return AccountsReplies::resource(200, "mfamobile",
                                   {{"mfamobile", {{"e_mobile", encryptedMobile}, {"verified", true}}}});
}

// Removal arrives as a POST whose X-HTTP-Method-Override header says DELETE. A POST without that
// header gets 405, and one with a body is refused as invalid.
Response remove(AccountsData& data, DeviceState& state, const RecordedRequest& request,
                const SignedCaller& caller, const std::string& encryptedMobile) {
  if (request.header("X-HTTP-Method-Override") != "DELETE") {
    return AccountsReplies::errorList(405, "Z102", "Method not allowed");
  }
  if (!request.body.empty()) return invalidNumber();
  if (!data.recoveryNumbers.remove(caller.kuid, encryptedMobile)) {
    return AccountsReplies::errorList(404, "Z163", "Unknown recovery number");
  }
  // Removing the last verified number clears the account's backup flag; while others remain it
  // stays set.
  noteBackupNumber(data, state, caller.kuid);
  return AccountsReplies::resource(200, "mfamobile", {{"mfamobile", nlohmann::json::object()}});
}

}  // namespace

// Installs only the shared path. The routes of single numbers come from open, which therefore has
// to be called for each number that should be reachable.
void RecoveryNumberEndpoints::install(Server& server, const std::shared_ptr<AccountsData>& data,
                                      const std::shared_ptr<DeviceState>& state) {
  server.handle(
      "GET", numbersPath(),
      RequestAuthentication::signedOnly(
          data, [data](const RecordedRequest&, const SignedCaller& caller) { return list(*data, caller); }));
  // The server is captured by reference, since adding a number registers new routes on it; it must
  // outlive this handler.
  server.handle("POST", numbersPath(),
                RequestAuthentication::signedOnly(
                    data, [&server, data, state](const auto& request, const auto& caller) {
                      return addOrResend(server, data, state, request, caller);
                    }));
}

void RecoveryNumberEndpoints::open(Server& server, const std::shared_ptr<AccountsData>& data,
                                   const std::shared_ptr<DeviceState>& state, RecoveryNumber number,
                                   std::optional<RecoveryNumbers::CodeGuesses> guesses) {
  // These three are copied out first because the number is moved into the store below and must not
  // be read afterwards.
  const auto encryptedMobile = number.encryptedMobile;
  const bool verified = number.verified;
  const auto kuid = number.kuid;
  data->recoveryNumbers.put(std::move(number), guesses);
  // A number that is opened already verified never passes through verify, so the backup flag is
  // set here. It needs the number to be in the store first.
  if (verified) noteBackupNumber(*data, *state, kuid);
  // The path is matched as sent: the number's segment is reached written out or percent-encoded.
  const auto encoded = platform::PercentEncoding::encode(encryptedMobile, platform::CharacterSet::alphanumerics());
  // Characters other than letters and digits differ between the two paths: "a+b=" is served as
  // "a+b=" and as "a%2Bb%3D". Both lead to the same handlers, which capture the plain form and so
  // do not decode the path.
  for (const auto& path : {numbersPath() + "/" + encryptedMobile, numbersPath() + "/" + encoded}) {
    server.handle("PUT", path,
                  RequestAuthentication::signedOnly(
                      data, [data, state, encryptedMobile](const auto& request, const auto& caller) {
                        return verify(*data, *state, request, caller, encryptedMobile);
                      }));
    server.handle("POST", path,
                  RequestAuthentication::signedOnly(
                      data, [data, state, encryptedMobile](const auto& request, const auto& caller) {
                        return remove(*data, *state, request, caller, encryptedMobile);
                      }));
  }
}

}  // namespace localkelo
