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

void PVMFAPrefAPIHandler::activateMFAPreference(MFAModes forMode, bool verifyBiometric, Response completion) {
  configureMode(forMode, verifyBiometric, false, std::move(completion));
}

void PVMFAPrefAPIHandler::activatePasswordLessSignInWithMode(MFAModes mode, bool verifyBiometric,
                                                             Response completion) {
  configureMode(mode, verifyBiometric, true, std::move(completion));
}

void PVMFAPrefAPIHandler::disableMode(Response completion) { updateMode(disableBody(), std::move(completion)); }

void PVMFAPrefAPIHandler::disableMode(const std::string& kuid, Response completion) {
  const auto user = PVUserHandler::shared()->getUser(kuid);
  const auto deviceToken = user ? user->encryptedDeviceToken() : std::nullopt;
  if (!deviceToken)
    return AccountsClientSupport::failOnMain(std::move(completion), AccountsClientSupport::noDevice());
  // The account's own server: it need not be the current account's.
  PVNetworkManager::shared()->PUTOAuthJSONRequest(
      NSObjectExtension::getURL(PVAPIMethods::activateMFAMode(*deviceToken), user->baseURL), kuid,
      disableBody(), AccountsClientSupport::signedWith(*deviceToken), std::move(completion));
}

void PVMFAPrefAPIHandler::getRecoveryNumber(Response completion) {
  const auto deviceToken = AccountsClientSupport::currentDeviceToken();
  if (!deviceToken)
    return AccountsClientSupport::failOnMain(std::move(completion), AccountsClientSupport::noDevice());
  PVNetworkManager::shared()->GETOAuthRequest(NSObjectExtension::getURL(PVAPIMethods::recoveryNumber(), std::nullopt),
                                              AccountsClientSupport::signedWith(*deviceToken),
                                              std::move(completion));
}

void PVMFAPrefAPIHandler::deleteRecoveryNumber(const std::string& encryptedNumber, Response completion) {
  if (!PVUserHandler::shared()->getCurrentUser())
    return AccountsClientSupport::failOnMain(std::move(completion), AccountsClientSupport::noAccount());
  const auto deviceToken = AccountsClientSupport::currentDeviceToken();
  PVNetworkManager::shared()->DELETEOAuthRequestUsingJSON(
      NSObjectExtension::getURL(PVAPIMethods::deleteRecoveryNumber(encryptedNumber), std::nullopt), nullptr,
      deviceToken ? AccountsClientSupport::signedWith(*deviceToken) : PVNetworkAttachments{},
      std::move(completion));
}

void PVMFAPrefAPIHandler::setRecoveryNumber(const std::string& number, const std::optional<std::string>& code,
                                            const std::optional<std::string>& digest, Response completion) {
  const auto deviceToken = AccountsClientSupport::currentDeviceToken();
  if (!deviceToken)
    return AccountsClientSupport::failOnMain(std::move(completion), AccountsClientSupport::noDevice());
  nlohmann::json mobile = {{"mobile", number},
                           {"countrycode", code ? *code : platform::Locale::currentRegionCode().value_or(kFallbackRegion)}};
  if (digest) mobile["digest"] = *digest;
  PVNetworkManager::shared()->POSTOAuthRequestUsingJSON(
      NSObjectExtension::getURL(PVAPIMethods::recoveryNumber(), std::nullopt), {{"mfamobile", mobile}},
      AccountsClientSupport::signedWith(*deviceToken), std::move(completion));
}

void PVMFAPrefAPIHandler::verifyOTP(const std::string& OTP, const std::string& digest,
                                    const std::string& encryptedMobile, Response completion) {
  const auto deviceToken = AccountsClientSupport::currentDeviceToken();
  if (!deviceToken)
    return AccountsClientSupport::failOnMain(std::move(completion), AccountsClientSupport::noDevice());
  PVNetworkManager::shared()->PUTOAuthJSONRequest(
      NSObjectExtension::getURL(PVAPIMethods::verifyOTP(encryptedMobile), std::nullopt),
      {{"mfamobile", {{"code", OTP}, {"digest", digest}}}}, AccountsClientSupport::signedWith(*deviceToken),
      std::move(completion));
}

void PVMFAPrefAPIHandler::approveThirdPartySignIn(const std::string& tokenID, const std::string& code,
                                                  Response completion) {
  verifyThirdPartySignin(tokenID, code, std::move(completion));
}

void PVMFAPrefAPIHandler::approveSignin(const std::string& kuid, bool isScanQR, const std::string& code,
                                        const std::string& accountsURL, Response completion) {
  verifyMFAForUser(kuid, true, isScanQR, code, accountsURL, std::move(completion));
}

void PVMFAPrefAPIHandler::denySignIn(const std::string& kuid, const std::string& code,
                                     const std::string& accountsURL, Response completion) {
  verifyMFAForUser(kuid, false, std::nullopt, code, accountsURL, std::move(completion));
}

void PVMFAPrefAPIHandler::resetPasswordForCurrentUser(const std::string& oldPassword,
                                                      const std::string& newPassword, bool removeWebSessions,
                                                      bool removeAppSessions, ErrorCompletion completion) {
  const auto deviceToken = AccountsClientSupport::currentDeviceToken();
  if (!deviceToken) {
    return AccountsClientSupport::completeOnMain(std::move(completion),
                                                 std::optional(AccountsClientSupport::noDevice()));
  }
  const nlohmann::json body = {{"resetpassword",
                                {{"oldP", oldPassword},
                                 {"newP", newPassword},
                                 {"rWS", removeWebSessions ? "true" : "false"},
                                 {"rAS", removeAppSessions ? "true" : "false"}}}};
  PVNetworkManager::shared()->PUTOAuthJSONRequest(
      NSObjectExtension::getURL(PVAPIMethods::resetPassword(), std::nullopt), body,
      AccountsClientSupport::signedWith(*deviceToken),
      [completion = std::move(completion)](auto, std::optional<platform::Error> error) { completion(error); });
}

void PVMFAPrefAPIHandler::restrictSignIn(bool setOn, Response response) {
  updateMode({{"modeupdate", {{"restrict_signin", setOn}}}}, std::move(response));
}

void PVMFAPrefAPIHandler::configureDevice(bool asPrimary, SuccessResponse response) {
  const auto user = PVUserHandler::shared()->getCurrentUser();
  if (!user || !user->encryptedDeviceToken()) {
    return AccountsClientSupport::completeOnMain(std::move(response), false,
                                                 std::optional(AccountsClientSupport::noDevice()));
  }
  const bool usesKnownMode = user->modePref >= 0 && user->modePref <= rawValue(MFAModes::TOTP);
  const std::int64_t mode = user->isPasswordless ? kModePasswordless : usesKnownMode ? kModeMFA : kModeOff;
  // The context is asked either way; only a biometric account reports what it found.
  const auto bioType = deviceBioType();
  const nlohmann::json body = {{"modeupdate",
                                {{"make_primary", asPrimary ? "true" : "false"},
                                 {"mode", mode},
                                 {"mode_pref", knownModePref(user->modePref)},
                                 {"bio_type", user->isBiometric ? bioType : 0}}}};
  updateMode(body, [response = std::move(response)](auto, std::optional<platform::Error> error) {
    response(!error, error);
  });
}

void PVMFAPrefAPIHandler::verifyMFAForUser(const std::string& kuid, bool approve, std::optional<bool> isScanQR,
                                           const std::string& code, const std::string& accountsURL,
                                           Response completion) {
  const auto user = PVUserHandler::shared()->getUser(kuid);
  if (!user) return AccountsClientSupport::failOnMain(std::move(completion), AccountsClientSupport::noAccount());
  const auto deviceToken = user->encryptedDeviceToken();
  if (!deviceToken)
    return AccountsClientSupport::failOnMain(std::move(completion), AccountsClientSupport::noDevice());
  // The address comes from a push, a link or a scanned code; the answer carries the account's
  // token and device signature.
  const auto server =
      PVEnvironment::shared().approvalServer(PVUtil::shared()->appConfig(), user->baseURL, accountsURL);
  if (!server) {
    return AccountsClientSupport::failOnMain(
        std::move(completion), AccountsClientSupport::notSent("The sign-in request names an unknown server"));
  }
  const nlohmann::json body = {{"pushstatus",
                                {{"status", approve ? 1 : 0},
                                 {"token_id", code},
                                 {"mode_pref", isScanQR.value_or(false) ? 1 : 0}}}};
  PVNetworkManager::shared()->PUTOAuthJSONRequest(
      NSObjectExtension::getURL(PVAPIMethods::mfaVerify(*deviceToken), server), kuid, body,
      AccountsClientSupport::signedWith(*deviceToken),
      [code, completion = std::move(completion)](std::optional<nlohmann::json> reply,
                                                 std::optional<platform::Error> error) {
        if (error && isAlreadyDecided(*error)) SignInNotifications::removeRequest(code);
        completion(std::move(reply), std::move(error));
      });
}

bool PVMFAPrefAPIHandler::isAlreadyDecided(const platform::Error& error) {
  return error.code == kAlreadyDecidedCode && !AccountsServerReply::isUnanswered(error) &&
         !AccountsClientSupport::isNotSent(error);
}

void PVMFAPrefAPIHandler::configureMode(MFAModes modePref, bool verifyBiometric, bool isPasswordLess,
                                        Response completion) {
  const nlohmann::json body = {{"modeupdate",
                                {{"mode", isPasswordLess ? kModePasswordless : kModeMFA},
                                 {"mode_pref", rawValue(modePref)},
                                 {"bio_type", verifyBiometric ? deviceBioType() : 0}}}};
  updateMode(body, std::move(completion));
}

void PVMFAPrefAPIHandler::verifyThirdPartySignin(const std::string& tokenID, const std::string& totpCode,
                                                 Response completion) {
  const auto deviceToken = AccountsClientSupport::currentDeviceToken();
  if (!deviceToken)
    return AccountsClientSupport::failOnMain(std::move(completion), AccountsClientSupport::noDevice());
  PVNetworkManager::shared()->PUTOAuthJSONRequest(
      NSObjectExtension::getURL(PVAPIMethods::thirdPartyApproval(*deviceToken), std::nullopt),
      {{"pushstatus", {{"totp_code", totpCode}, {"token_id", tokenID}}}},
      AccountsClientSupport::signedWith(*deviceToken), std::move(completion));
}

void PVMFAPrefAPIHandler::updateMode(const nlohmann::json& body, Response completion) {
  const auto deviceToken = AccountsClientSupport::currentDeviceToken();
  if (!deviceToken)
    return AccountsClientSupport::failOnMain(std::move(completion), AccountsClientSupport::noDevice());
  PVNetworkManager::shared()->PUTOAuthJSONRequest(
      NSObjectExtension::getURL(PVAPIMethods::activateMFAMode(*deviceToken), std::nullopt), body,
      AccountsClientSupport::signedWith(*deviceToken), std::move(completion));
}

}  // namespace keyvant
