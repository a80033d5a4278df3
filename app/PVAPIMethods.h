/*
 * Describes a request target as a small value: which endpoint, plus up to two text payloads.
 * Callers create one through a named factory, which fixes the payloads that endpoint takes, and
 * then ask method() for the path. The value holds neither a server address nor an HTTP verb, so
 * those must come from elsewhere.
 */
#pragma once

#include <string>

namespace keyvant {

// Every accounts-server endpoint the app and the extension call; method() is its path. Payloads
// are inserted as they are, without escaping.
class PVAPIMethods {
 public:
  // A new endpoint needs an entry here, a factory below and a branch in method(); without the
  // branch its path would be empty.
  enum class Case {
    logout,
    activateMFAMode,
    mfaVerify,
    thirdPartyApproval,
    launchSync,
    updateDevice,
    deleteDevice,
    makePrimary,
    verifyOTP,
    deleteRecoveryNumber,
    deleteCode,
    closeWebSession,
    closeMobileAppSession,
    closeThirdPartySession,
    oauthToken,
    userInfo,
    resetPassword,
    userProfile,
    device,
    backupCodes,
    recoveryNumber,
    passphrase,
    syncAuthCodes,
    webSessions,
    launcherApps,
    countries,
    languages,
    timeZones,
  };

  // With a device token.
  static PVAPIMethods logout(std::string deviceToken) { return {Case::logout, std::move(deviceToken)}; }
  static PVAPIMethods activateMFAMode(std::string deviceToken) {
    return {Case::activateMFAMode, std::move(deviceToken)};
  }
  static PVAPIMethods mfaVerify(std::string deviceToken) { return {Case::mfaVerify, std::move(deviceToken)}; }
  // Shares its path with mfaVerify but keeps its own case.
  static PVAPIMethods thirdPartyApproval(std::string deviceToken) {
    return {Case::thirdPartyApproval, std::move(deviceToken)};
  }
  static PVAPIMethods launchSync(std::string deviceToken) {
    return {Case::launchSync, std::move(deviceToken)};
  }
  // Gives the same path as deleteDevice, so what the request does must be settled outside this
  // class.
  static PVAPIMethods updateDevice(std::string deviceToken) {
    return {Case::updateDevice, std::move(deviceToken)};
  }
  static PVAPIMethods deleteDevice(std::string deviceToken) {
    return {Case::deleteDevice, std::move(deviceToken)};
  }
  static PVAPIMethods makePrimary(std::string deviceToken) {
    return {Case::makePrimary, std::move(deviceToken)};
  }
  // With a recovery-number identifier.
  static PVAPIMethods verifyOTP(std::string numberId) { return {Case::verifyOTP, std::move(numberId)}; }
  // The identifier lands in the same place as in verifyOTP, and both produce one path.
  static PVAPIMethods deleteRecoveryNumber(std::string numberId) {
    return {Case::deleteRecoveryNumber, std::move(numberId)};
  }
  // secretId becomes a path segment and appName a query value, so their order matters.
  static PVAPIMethods deleteCode(std::string secretId, std::string appName) {
    return {Case::deleteCode, std::move(secretId), std::move(appName)};
  }
  static PVAPIMethods closeWebSession(std::string sessionId) {
    return {Case::closeWebSession, std::move(sessionId)};
  }
  // Both arguments are plain strings, so swapping them still compiles but gives a wrong path: "a1"
  // and "s2" must end as "/keloapps/a1/keloappsessions/s2".
  static PVAPIMethods closeMobileAppSession(std::string appId, std::string sessionId) {
    return {Case::closeMobileAppSession, std::move(appId), std::move(sessionId)};
  }
  static PVAPIMethods closeThirdPartySession(std::string sessionId) {
    return {Case::closeThirdPartySession, std::move(sessionId)};
  }
  // Without a payload.
  static PVAPIMethods oauthToken() { return {Case::oauthToken}; }
  static PVAPIMethods userInfo() { return {Case::userInfo}; }
  static PVAPIMethods resetPassword() { return {Case::resetPassword}; }
  static PVAPIMethods userProfile() { return {Case::userProfile}; }
  // The path without a token; the device factories above add theirs after it.
  static PVAPIMethods device() { return {Case::device}; }
  static PVAPIMethods backupCodes() { return {Case::backupCodes}; }
  static PVAPIMethods recoveryNumber() { return {Case::recoveryNumber}; }
  static PVAPIMethods passphrase() { return {Case::passphrase}; }
  static PVAPIMethods syncAuthCodes() { return {Case::syncAuthCodes}; }
  static PVAPIMethods webSessions() { return {Case::webSessions}; }
  static PVAPIMethods launcherApps() { return {Case::launcherApps}; }
  static PVAPIMethods countries() { return {Case::countries}; }
  static PVAPIMethods languages() { return {Case::languages}; }
  static PVAPIMethods timeZones() { return {Case::timeZones}; }

  // The path, beginning with "/".
  std::string method() const;

 private:
  // Private, so a value can only start from a factory with the right payloads. It must not become
  // explicit, because the factories return braced lists that rely on implicit conversion.
  PVAPIMethods(Case kind, std::string first = {}, std::string second = {})
      : case_(kind), first_(std::move(first)), second_(std::move(second)) {}

  Case case_;
  // Empty for endpoints without a payload; method() does not check it, so an empty token would
  // leave an empty path segment.
  std::string first_;
  // Used only by deleteCode and closeMobileAppSession.
  std::string second_;
};

}  // namespace keyvant
