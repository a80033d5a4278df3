/*
 * Builds the requests that answer a sign-in, change an account's sign-in mode, manage its recovery
 * number or reset its password, and hands them to PVNetworkManager. Requests usually go through
 * AccountsClientSupport::withAccount, which gives the sending lambda the account's server and
 * device token. The mode changes meet in updateMode; approveSignin and denySignIn meet in
 * verifyMFAForUser. That method and deleteRecoveryNumber look the account up themselves, as they
 * treat the server address or a missing registration differently. No state is kept between calls.
 */
#include "app/PVMFAPrefAPIHandler.h"

#include <nlohmann/json.hpp>

#include "app/AccountsClientSupport.h"
#include "app/AccountsServerReply.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/NSObjectExtension.h"
#include "app/PVEnvironment.h"
#include "app/PVUtil.h"
#include "app/SignInNotifications.h"
#include "platform/auth/AuthenticationContext.h"
#include "platform/foundation/Locale.h"

namespace keyvant {
namespace {

constexpr std::int64_t kModeOff = 0;
constexpr std::int64_t kModeMFA = 1;
constexpr std::int64_t kModePasswordless = 2;
constexpr const char* kFallbackRegion = "US";
// The server's code for an answer to a sign-in request answered before.
constexpr std::int64_t kAlreadyDecidedCode = 156;

// Mode 0: neither MFA nor passwordless sign-in.
nlohmann::json disableBody() { return {{"modeupdate", {{"mode", kModeOff}}}}; }

// 1 Touch ID, 2 Face ID, else 0, as a fresh context reports the device's biometry.
std::int64_t deviceBioType() {
  // As with Apple's LAContext, the biometry type is set by canEvaluatePolicy, so that call has to
  // come first on the fresh context; its yes-or-no result is not used.
  platform::auth::AuthenticationContext context;
  context.canEvaluatePolicy(platform::auth::Policy::deviceOwnerAuthenticationWithBiometrics);
  return static_cast<std::int64_t>(context.biometryType());
}

// A stored preference outside the known modes counts as none.
std::int64_t knownModePref(std::int64_t modePref) { return MFAModesFromRawValue(modePref) ? modePref : -1; }


}  // namespace

std::shared_ptr<PVMFAPrefAPIHandler> PVMFAPrefAPIHandler::shared() {
  static const auto handler = std::make_shared<PVMFAPrefAPIHandler>();
  return handler;
}

// Passing false for isPasswordLess makes configureMode send mode 1; the passwordless twin below
// differs only in passing true, which sends mode 2.
void PVMFAPrefAPIHandler::activateMFAPreference(Change& change, MFAModes forMode, bool verifyBiometric,
                                                Response completion) {
  configureMode(change, forMode, verifyBiometric, false, std::move(completion));
}

void PVMFAPrefAPIHandler::activatePasswordLessSignInWithMode(Change& change, MFAModes mode, bool verifyBiometric,
                                                             Response completion) {
  configureMode(change, mode, verifyBiometric, true, std::move(completion));
}

// The body holds "mode" 0 alone, with no "mode_pref" or "bio_type", so the request says nothing
// about the preferred factor.
void PVMFAPrefAPIHandler::disableMode(Change& change, Response completion) {
  updateMode(change, disableBody(), std::move(completion));
}

void PVMFAPrefAPIHandler::getRecoveryNumber(const std::string& kuid, Response completion) {
  // The lambda borrows kuid by reference, as the other withAccount lambdas borrow their arguments,
  // so it may run only while this call is still on the stack and must not be stored for later.
  AccountsClientSupport::withAccount(kuid, std::move(completion), [&kuid](const auto& account, Response completion) {
    PVNetworkManager::shared()->GETOAuthRequest(NSObjectExtension::getURL(PVAPIMethods::recoveryNumber(), account.baseURL),
                                                kuid, AccountsClientSupport::signedWith(account.deviceToken),
                                                std::move(completion));
  });
}

// Looks the account up itself rather than through withAccount, since a missing registration does
// not stop this request: without a device token the attachments are empty, and getRequest then
// adds no signature. The OAuth token is still asked for.
void PVMFAPrefAPIHandler::deleteRecoveryNumber(Change& change, const std::string& encryptedNumber,
                                               Response completion) {
  const auto user = PVUserHandler::shared()->getUser(change.account());
  if (!user) {
    return AccountsClientSupport::failOnMain(std::move(completion), AccountsClientSupport::noAccount(),
                                             change.account());
  }
  const auto deviceToken = user->encryptedDeviceToken();
  PVNetworkManager::shared()->DELETEOAuthRequestUsingJSON(
      change,
      NSObjectExtension::getURL(PVAPIMethods::deleteRecoveryNumber(encryptedNumber),
                                AccountsClientSupport::baseURLOf(*user)),
      nullptr, deviceToken ? AccountsClientSupport::signedWith(*deviceToken) : PVNetworkAttachments{},
      std::move(completion));
}

void PVMFAPrefAPIHandler::setRecoveryNumber(Change& change, const std::string& number,
                                            const std::optional<std::string>& code,
                                            const std::optional<std::string>& digest, Response completion) {
  // The country code is the caller's, else the locale's region, else the fallback: with no code
  // and a locale region of "IN" it is "IN", and with neither it is "US".
  nlohmann::json mobile = {{"mobile", number},
                           {"countrycode", code ? *code : platform::Locale::currentRegionCode().value_or(kFallbackRegion)}};
  if (digest) mobile["digest"] = *digest;
  AccountsClientSupport::withAccount(change.account(), std::move(completion), [&change, &mobile](const auto& account, Response completion) {
    PVNetworkManager::shared()->POSTOAuthRequestUsingJSON(
        change, NSObjectExtension::getURL(PVAPIMethods::recoveryNumber(), account.baseURL), {{"mfamobile", mobile}},
        AccountsClientSupport::signedWith(account.deviceToken), std::move(completion));
  });
}

void PVMFAPrefAPIHandler::verifyOTP(Change& change, const std::string& OTP, const std::string& digest,
                                    const std::string& encryptedMobile, Response completion) {
  AccountsClientSupport::withAccount(change.account(), std::move(completion), [&](const auto& account, Response completion) {
    PVNetworkManager::shared()->PUTOAuthJSONRequest(
        change, NSObjectExtension::getURL(PVAPIMethods::verifyOTP(encryptedMobile), account.baseURL),
        {{"mfamobile", {{"code", OTP}, {"digest", digest}}}}, AccountsClientSupport::signedWith(account.deviceToken),
        std::move(completion));
  });
}

void PVMFAPrefAPIHandler::approveThirdPartySignIn(Change& change, const std::string& tokenID, const std::string& code,
                                                  Response completion) {
  verifyThirdPartySignin(change, tokenID, code, std::move(completion));
}

void PVMFAPrefAPIHandler::approveSignin(Change& change, bool isScanQR, const std::string& code,
                                        const std::string& accountsURL, Response completion) {
  verifyMFAForUser(change, true, isScanQR, code, accountsURL, std::move(completion));
}

void PVMFAPrefAPIHandler::denySignIn(Change& change, const std::string& code, const std::string& accountsURL,
                                     Response completion) {
  verifyMFAForUser(change, false, std::nullopt, code, accountsURL, std::move(completion));
}

void PVMFAPrefAPIHandler::resetPasswordForCurrentUser(Change& change, const std::string& oldPassword,
                                                      const std::string& newPassword, bool removeWebSessions,
                                                      bool removeAppSessions, ErrorCompletion completion) {
  // Both session flags travel as the strings "true" and "false", not as JSON booleans, unlike
  // "restrict_signin" below.
  const nlohmann::json body = {{"resetpassword",
                                {{"oldP", oldPassword},
                                 {"newP", newPassword},
                                 {"rWS", removeWebSessions ? "true" : "false"},
                                 {"rAS", removeAppSessions ? "true" : "false"}}}};
  // Adapts the error-only completion to the shape withAccount and the network manager call,
  // dropping the reply; a request that cannot be sent reports through it too.
  Response answered = [completion = std::move(completion)](auto, std::optional<platform::Error> error,
                                                           const std::string& kuid) { completion(error, kuid); };
  AccountsClientSupport::withAccount(change.account(), std::move(answered), [&change, &body](const auto& account, Response completion) {
    PVNetworkManager::shared()->PUTOAuthJSONRequest(
        change, NSObjectExtension::getURL(PVAPIMethods::resetPassword(), account.baseURL), body,
        AccountsClientSupport::signedWith(account.deviceToken), std::move(completion));
  });
}

void PVMFAPrefAPIHandler::restrictSignIn(Change& change, bool setOn, Response response) {
  updateMode(change, {{"modeupdate", {{"restrict_signin", setOn}}}}, std::move(response));
}

void PVMFAPrefAPIHandler::configureDevice(Change& change, bool asPrimary, SuccessResponse response) {
  // Success means just that no error came back. Wrapping the response first lets the early failure
  // below use the same path.
  Response answered = [response = std::move(response)](auto, std::optional<platform::Error> error,
                                                       const std::string& kuid) { response(!error, error, kuid); };
  const auto user = PVUserHandler::shared()->getUser(change.account());
  if (!user) {
    return AccountsClientSupport::failOnMain(std::move(answered), AccountsClientSupport::noDevice(),
                                             change.account());
  }
  // Known modes run from 0 up to TOTP's number, so a stored preference of -1, or one above that
  // range, does not count as MFA in use.
  const bool usesKnownMode = user->modePref >= 0 && user->modePref <= rawValue(MFAModes::TOTP);
  // Passwordless wins over the preference. Without it, a preference of -1 gives mode 0 and a
  // preference of 0 gives mode 1; a passwordless account gives mode 2 whatever its preference.
  const std::int64_t mode = user->isPasswordless ? kModePasswordless : usesKnownMode ? kModeMFA : kModeOff;
  // The context is asked either way; only a biometric account reports what it found.
  const auto bioType = deviceBioType();
  // "make_primary" is a string while the other values are numbers. An account with preference -1,
  // neither passwordless nor biometric, made secondary, sends "false", 0, -1 and 0.
  const nlohmann::json body = {{"modeupdate",
                                {{"make_primary", asPrimary ? "true" : "false"},
                                 {"mode", mode},
                                 {"mode_pref", knownModePref(user->modePref)},
                                 {"bio_type", user->isBiometric ? bioType : 0}}}};
  updateMode(change, body, std::move(answered));
}

// Checks the account, then its registration, then the server address, and sends nothing until all
// three hold; each failure completes with its own error.
void PVMFAPrefAPIHandler::verifyMFAForUser(Change& change, bool approve, std::optional<bool> isScanQR,
                                           const std::string& code, const std::string& accountsURL,
                                           Response completion) {
  const auto& kuid = change.account();
  const auto user = PVUserHandler::shared()->getUser(kuid);
  if (!user) {
    return AccountsClientSupport::failOnMain(std::move(completion), AccountsClientSupport::noAccount(), kuid);
  }
  const auto deviceToken = user->encryptedDeviceToken();
  if (!deviceToken)
    return AccountsClientSupport::failOnMain(std::move(completion), AccountsClientSupport::noDevice(), kuid);
  // The address comes from a push, a link or a scanned code; the answer carries the account's
  // token and device signature.
  const auto server =
      PVEnvironment::shared().approvalServer(PVUtil::shared()->appConfig(), user->baseURL, accountsURL);
  // Without a server the request stops here, before anything is signed or a token is asked for.
  if (!server) {
    return AccountsClientSupport::failOnMain(
        std::move(completion), AccountsClientSupport::notSent("The sign-in request names an unknown server"), kuid);
  }
  // The request's code goes back as "token_id". Approving a scanned QR code sends status 1 and
  // "mode_pref" 1, approving otherwise sends 1 and 0, and a denial, which has no QR flag, sends 0
  // and 0.
  const nlohmann::json body = {{"pushstatus",
                                {{"status", approve ? 1 : 0},
                                 {"token_id", code},
                                 {"mode_pref", isScanQR.value_or(false) ? 1 : 0}}}};
  PVNetworkManager::shared()->PUTOAuthJSONRequest(
      change, NSObjectExtension::getURL(PVAPIMethods::mfaVerify(*deviceToken), server), body,
      AccountsClientSupport::signedWith(*deviceToken),
      [code, completion = std::move(completion)](std::optional<nlohmann::json> reply,
                                                 std::optional<platform::Error> error, const std::string& kuid) {
        // The check has to come before the error is moved on in the next statement. The code is
        // captured by value because the answer arrives after this method has returned.
        if (error && isAlreadyDecided(*error)) SignInNotifications::removeRequest(code);
        completion(std::move(reply), std::move(error), kuid);
      });
}

// The number alone does not prove a refusal by the server: an error for a request left unanswered
// or not sent may carry the same code, so both kinds are ruled out.
bool PVMFAPrefAPIHandler::isAlreadyDecided(const platform::Error& error) {
  return error.code == kAlreadyDecidedCode && !AccountsServerReply::isUnanswered(error) &&
         !AccountsClientSupport::isNotSent(error);
}

// The device is asked for its biometry only when verifyBiometric is set. Passwordless with
// biometrics on a Face ID device sends "mode" 2 and "bio_type" 2; the same without biometrics
// sends 2 and 0.
void PVMFAPrefAPIHandler::configureMode(Change& change, MFAModes modePref, bool verifyBiometric,
                                        bool isPasswordLess, Response completion) {
  const nlohmann::json body = {{"modeupdate",
                                {{"mode", isPasswordLess ? kModePasswordless : kModeMFA},
                                 {"mode_pref", rawValue(modePref)},
                                 {"bio_type", verifyBiometric ? deviceBioType() : 0}}}};
  updateMode(change, body, std::move(completion));
}

void PVMFAPrefAPIHandler::verifyThirdPartySignin(Change& change, const std::string& tokenID,
                                                 const std::string& totpCode, Response completion) {
  AccountsClientSupport::withAccount(change.account(), std::move(completion), [&](const auto& account, Response completion) {
    PVNetworkManager::shared()->PUTOAuthJSONRequest(
        change, NSObjectExtension::getURL(PVAPIMethods::thirdPartyApproval(account.deviceToken), account.baseURL),
        {{"pushstatus", {{"totp_code", totpCode}, {"token_id", tokenID}}}},
        AccountsClientSupport::signedWith(account.deviceToken), std::move(completion));
  });
}

// Callers differ only in the body they pass. It is borrowed for the length of the call, so a
// temporary such as the one from disableBody() will do.
void PVMFAPrefAPIHandler::updateMode(Change& change, const nlohmann::json& body, Response completion) {
  // The account's own server: it need not be the current account's.
  AccountsClientSupport::withAccount(change.account(), std::move(completion), [&change, &body](const auto& account, Response completion) {
    PVNetworkManager::shared()->PUTOAuthJSONRequest(
        change, NSObjectExtension::getURL(PVAPIMethods::activateMFAMode(account.deviceToken), account.baseURL), body,
        AccountsClientSupport::signedWith(account.deviceToken), std::move(completion));
  });
}

}  // namespace keyvant
