/*
 * Turns each account-level request into one device-signed HTTP call and hands the reply back
 * through the caller's completion. Apart from logoutUser, every method goes through
 * AccountsClientSupport::withAccount, which supplies the device token and base URL that the URL
 * and signature are then built from. Writes pass their Change on to PVNetworkManager, while the
 * two reads pass the kuid instead. Most replies go to the caller as they come; the backup codes
 * and the profile are first unpacked with ReplyMember, whose error takes the place of the result
 * when a member is not there. The handler keeps no state of its own between calls.
 */
#include "app/PVUserPrefAPIHandler.h"

#include <nlohmann/json.hpp>

#include "app/AccountsClientSupport.h"
#include "app/MultiUserUtil/PVProfile.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/NSObjectExtension.h"
#include "app/PVUtil.h"
#include "app/ReplyMember.h"
#include "app/Utils/TextComponents.h"
#include "platform/crypto/Bcrypt.h"

namespace keyvant {
namespace {

// bcrypt reads the cost as a power of two, so 4 means 2^4 = 16 rounds, and each step up doubles
// the time a call to setPassphraseEnabled spends hashing.
constexpr int kPassphraseHashCost = 4;

// The codes of the first set, which its "recoveryCode" lists separated by colons.
ReplyMember::Read backupCodesOf(const std::optional<nlohmann::json>& reply,
                                const std::optional<platform::Error>& error) {
  // The steps are chained without a test in between; the caller checks the final result once and
  // finds in it either the text or the error.
  return ReplyMember::of(reply, error, "backupcodes", ReplyMember::Shape::list)
      .first(ReplyMember::Shape::textObject)
      .member("recoveryCode", ReplyMember::Shape::text);
}

// Only a hash of the passphrase leaves the phone: {"passphrase": {"pass_phrase": hash}}.
nlohmann::json passphraseBody(const std::string& passphrase) {
  // bcrypt draws a new salt for each hash, so the same passphrase gives a different body every
  // time and two bodies cannot be compared for equality.
  const auto hash = platform::crypto::Bcrypt::hash(passphrase, kPassphraseHashCost);
  // Both arms are wrapped as json because a conditional needs one common type. When hashing yields
  // nothing, "pass_phrase" is sent as a JSON null.
  return {{"passphrase", {{"pass_phrase", hash ? nlohmann::json(*hash) : nlohmann::json(nullptr)}}}};
}

}  // namespace

std::shared_ptr<PVUserPrefAPIHandler> PVUserPrefAPIHandler::shared() {
  // A function-local static is initialised once even when several threads make the first call
  // together.
  static const auto handler = std::make_shared<PVUserPrefAPIHandler>();
  return handler;
}

// The device token serves twice, in the logout path that names the registration to end and in the
// signature. The lambda borrows change by reference, here and in the methods below, so it relies
// on withAccount running it before returning.
void PVUserPrefAPIHandler::logoutCurrentUser(Change& change, Response response) {
  AccountsClientSupport::withAccount(change.account(), std::move(response), [&change](const auto& account, Response response) {
    PVNetworkManager::shared()->DELETEOAuthRequestUsingJSON(
        change, NSObjectExtension::getURL(PVAPIMethods::logout(account.deviceToken), account.baseURL), nullptr,
        AccountsClientSupport::signedWith(account.deviceToken), std::move(response));
  });
}

// Works without withAccount, because the signing registration may belong to an account other than
// the one leaving. A refusal can therefore name the current account's registration, which is why
// PVUtil looks up the account by registration before signing anyone out.
void PVUserPrefAPIHandler::logoutUser(Change& change, Response response) {
  const auto& kuid = change.account();
  auto deviceToken = PVUtil::shared()->encryptedDeviceToken();
  // Reached only when there is no current account or it has no device token; the leaving account's
  // own registration is then used.
  if (!deviceToken) deviceToken = PVUtil::shared()->encryptedDeviceToken(kuid);
  // With neither token there is nothing to sign with, so the response gets the noDevice error for
  // this account and no request is made.
  if (!deviceToken)
    return AccountsClientSupport::failOnMain(std::move(response), AccountsClientSupport::noDevice(), kuid);
  // No base URL is given here, unlike in the other calls, which pass the account's own.
  PVNetworkManager::shared()->DELETEOAuthRequestUsingJSON(
      change, NSObjectExtension::getURL(PVAPIMethods::logout(*deviceToken), std::nullopt), nullptr,
      AccountsClientSupport::signedWith(*deviceToken), std::move(response));
}

void PVUserPrefAPIHandler::setPassphraseEnabled(Change& change, const std::string& passphrase, Response response) {
  // The account's own server: its token must reach no other.
  AccountsClientSupport::withAccount(change.account(), std::move(response), [&change, &passphrase](const auto& account, Response response) {
    // The hash is computed inside the lambda, so an account that withAccount turns down costs no
    // bcrypt run.
    PVNetworkManager::shared()->POSTOAuthRequestUsingJSON(
        change, NSObjectExtension::getURL(PVAPIMethods::passphrase(), account.baseURL), passphraseBody(passphrase),
        AccountsClientSupport::signedWith(account.deviceToken), std::move(response));
  });
}

void PVUserPrefAPIHandler::deletePassphrase(Change& change, Response response) {
  AccountsClientSupport::withAccount(change.account(), std::move(response), [&change](const auto& account, Response response) {
    PVNetworkManager::shared()->DELETEOAuthRequestUsingJSON(
        change, NSObjectExtension::getURL(PVAPIMethods::passphrase(), account.baseURL), nullptr,
        AccountsClientSupport::signedWith(account.deviceToken), std::move(response));
  });
}

// As a read it has no Change to name the account, so kuid goes to GETOAuthRequest directly.
void PVUserPrefAPIHandler::fetchUserSecretFromServer(const std::string& kuid, Response response) {
  AccountsClientSupport::withAccount(kuid, std::move(response), [&kuid](const auto& account, Response response) {
    PVNetworkManager::shared()->GETOAuthRequest(NSObjectExtension::getURL(PVAPIMethods::syncAuthCodes(), account.baseURL),
                                                kuid, AccountsClientSupport::signedWith(account.deviceToken),
                                                std::move(response));
  });
}

void PVUserPrefAPIHandler::fetchBackupCodesFromServer(Change& change, CodesResponse response) {
  AccountsClientSupport::withAccount(change.account(), std::move(response), [&change](const auto& account, CodesResponse response) {
    // Sent as a PUT under a Change, although its name says fetch, because the call makes the
    // server replace the codes. The body is null: the account alone determines the request.
    PVNetworkManager::shared()->PUTOAuthJSONRequest(
        change, NSObjectExtension::getURL(PVAPIMethods::backupCodes(), account.baseURL), nullptr,
        AccountsClientSupport::signedWith(account.deviceToken),
        [response = std::move(response)](std::optional<nlohmann::json> reply, std::optional<platform::Error> error,
                                         const std::string& kuid) {
          const auto joined = backupCodesOf(reply, error);
          // The kuid used here is the one the network layer reports back; it hides the outer
          // account, so the answer carries the account the request went for.
          if (!joined) return response(std::nullopt, joined.error, kuid);
          std::vector<std::string> codes;
          // get_ref throws for a JSON value that is not a string, so this depends on the text
          // shape requested in backupCodesOf. A text of "a1:b2:c3" gives the three codes a1, b2
          // and c3, in that order.
          for (const auto piece :
               TextComponents::separatedBy(joined.value->get_ref<const std::string&>(), ':')) {
            codes.emplace_back(piece);
          }
          response(std::move(codes), std::nullopt, kuid);
        });
  });
}

void PVUserPrefAPIHandler::fetchProfileDetails(const std::string& kuid, ProfileResponse response) {
  AccountsClientSupport::withAccount(kuid, std::move(response), [&kuid](const auto& account, ProfileResponse response) {
    PVNetworkManager::shared()->GETOAuthRequest(
        NSObjectExtension::getURL(PVAPIMethods::userProfile(), account.baseURL), kuid,
        AccountsClientSupport::signedWith(account.deviceToken),
        [response = std::move(response)](std::optional<nlohmann::json> reply, std::optional<platform::Error> error,
                                         const std::string& kuid) {
          // The reply holds a list of profiles, of which the first is used; an empty list ends in
          // the error branch below.
          const auto profile = ReplyMember::of(reply, error, "profile", ReplyMember::Shape::list)
                                   .first(ReplyMember::Shape::object);
          if (!profile) return response(nullptr, profile.error, kuid);
          response(std::make_shared<PVProfile>(*profile.value), std::nullopt, kuid);
        });
  });
}

// Builds the body before looking up the account. With only firstName "Ann" and gender 1 set, it is
// {"profile": {"fN": "Ann", "g": 1}}; with nothing set, it is {"profile": {}} and is still sent.
void PVUserPrefAPIHandler::updateProfileDetails(Change& change, const std::optional<std::string>& firstName,
                                                const std::optional<std::string>& nickName,
                                                std::optional<std::int64_t> gender,
                                                const std::optional<std::string>& country,
                                                const std::optional<std::string>& language,
                                                const std::optional<std::string>& timeZone, Response response) {
  auto profile = nlohmann::json::object();
  for (const auto& [key, value] : {std::pair{"fN", &firstName}, std::pair{"nN", &nickName},
                                   std::pair{"c", &country}, std::pair{"l", &language}, std::pair{"t", &timeZone}}) {
    // value points to an optional, so the first star reaches the optional and the second its text.
    // The test is for presence, not content: an empty string that was passed in is sent.
    if (*value) profile[key] = **value;
  }
  // Kept out of the loop because it is a number and the loop handles text. A gender of 0 counts as
  // given and is sent.
  if (gender) profile["g"] = *gender;
  const nlohmann::json body = {{"profile", profile}};
  AccountsClientSupport::withAccount(change.account(), std::move(response), [&change, &body](const auto& account, Response response) {
    PVNetworkManager::shared()->PUTOAuthJSONRequest(
        change, NSObjectExtension::getURL(PVAPIMethods::userProfile(), account.baseURL), body,
        AccountsClientSupport::signedWith(account.deviceToken), std::move(response));
  });
}

}  // namespace keyvant
