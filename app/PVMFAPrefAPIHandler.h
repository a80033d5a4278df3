#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/MultiUserUtil/MFAModes.h"
#include "app/PVNetworkManager.h"

namespace keyvant {

// The accounts-server client for how an account signs in: sign-in answers, MFA modes, the recovery
// number and the password. Stateless; main queue. A change goes under its ChangesUnderWay change,
// for the account that change names; a read names its account. Each request is device-signed with
// that account's registration of this device. Every completion runs once, on the main queue, with
// the account it went for: a call that cannot be sent (no account, no registration, an address the
// answer may not go to) completes with AccountsClientSupport's not-sent error. It never changes the
// stored account: callers do.
class PVMFAPrefAPIHandler {
 public:
  using Change = ChangesUnderWay::Change;
  using Response = PVNetworkManager::AccountCompletion;
  using ErrorCompletion = std::function<void(std::optional<platform::Error> error, const std::string& kuid)>;
  using SuccessResponse =
      std::function<void(bool success, std::optional<platform::Error> error, const std::string& kuid)>;

  static std::shared_ptr<PVMFAPrefAPIHandler> shared();

  // The preferred mode with MFA on, or with passwordless sign-in; "bio_type" only when
  // `verifyBiometric`.
  void activateMFAPreference(Change& change, MFAModes forMode, bool verifyBiometric, Response completion);
  void activatePasswordLessSignInWithMode(Change& change, MFAModes mode, bool verifyBiometric, Response completion);
  // Turns MFA off for the account on this device, whether it is current or not.
  void disableMode(Change& change, Response completion);

  // The recovery numbers, unparsed.
  void getRecoveryNumber(const std::string& kuid, Response completion);
  // Sent unsigned when the account has no registration.
  void deleteRecoveryNumber(Change& change, const std::string& encryptedNumber, Response completion);
  // Without `code`, the region of the current locale ("US" without one).
  void setRecoveryNumber(Change& change, const std::string& number, const std::optional<std::string>& code,
                         const std::optional<std::string>& digest, Response completion);
  void verifyOTP(Change& change, const std::string& OTP, const std::string& digest,
                 const std::string& encryptedMobile, Response completion);

  // Approves another service's sign-in with its entry's current code.
  void approveThirdPartySignIn(Change& change, const std::string& tokenID, const std::string& code,
                               Response completion);
  // Answers the account's pending sign-in `code` at `accountsURL`.
  void approveSignin(Change& change, bool isScanQR, const std::string& code, const std::string& accountsURL,
                     Response completion);
  void denySignIn(Change& change, const std::string& code, const std::string& accountsURL, Response completion);

  void resetPasswordForCurrentUser(Change& change, const std::string& oldPassword, const std::string& newPassword,
                                   bool removeWebSessions, bool removeAppSessions, ErrorCompletion completion);
  void restrictSignIn(Change& change, bool setOn, Response response);
  // This device as the account's primary or secondary authenticator, with the stored mode.
  void configureDevice(Change& change, bool asPrimary, SuccessResponse response);

  // The answer to a sign-in: only to the account's own server or one of the configuration's; the
  // QR flag absent counts as false. Refused as decided already, the request's notifications go.
  void verifyMFAForUser(Change& change, bool approve, std::optional<bool> isScanQR, const std::string& code,
                        const std::string& accountsURL, Response completion);
  void configureMode(Change& change, MFAModes modePref, bool verifyBiometric, bool isPasswordLess,
                     Response completion);

  // The server's refusal of an answer to a sign-in request decided already (on another phone, or
  // on the sign-in page): it can no longer be answered.
  static bool isAlreadyDecided(const platform::Error& error);

 private:
  void verifyThirdPartySignin(Change& change, const std::string& tokenID, const std::string& totpCode,
                              Response completion);
  // PUT of `body` to the account's "modeupdate".
  void updateMode(Change& change, const nlohmann::json& body, Response completion);
};

}  // namespace keyvant
