/*
 * Maps each endpoint case to its path, placing the stored payloads where the path needs them. Most
 * paths hang off one shared prefix; the token, user-info, launcher and geodetails paths stand
 * outside it.
 */
#include "app/PVAPIMethods.h"

namespace keyvant {
namespace {

// The account is written as "self", so no account id has to be passed in for these paths.
const std::string kSelf = "/api/v1/account/self/user/self";

}  // namespace

std::string PVAPIMethods::method() const {
  switch (case_) {
    case Case::logout:
      return kSelf + "/device/" + first_ + "/logout";
    case Case::activateMFAMode:
      return kSelf + "/device/" + first_ + "/modeupdate";
    case Case::mfaVerify:
    case Case::thirdPartyApproval:
      // Both cases give the same path, so the path alone does not tell the two requests apart.
      return kSelf + "/device/" + first_ + "/pushstatus";
    case Case::launchSync:
      return kSelf + "/device/" + first_ + "/launchsync";
    case Case::updateDevice:
    case Case::deleteDevice:
      return kSelf + "/device/" + first_;
    case Case::makePrimary:
      return kSelf + "/device/" + first_ + "/primary";
    case Case::verifyOTP:
    case Case::deleteRecoveryNumber:
      return kSelf + "/mfamobile/" + first_;
    case Case::deleteCode:
      // With "x1" and "Mail" this ends in "/tpsecret/x1?app_name=Mail".
      return kSelf + "/tpsecret/" + first_ + "?app_name=" + second_;
    case Case::closeWebSession:
      return kSelf + "/websessions/" + first_;
    case Case::closeMobileAppSession:
      // The app id comes first, then the session id within that app.
      return kSelf + "/keloapps/" + first_ + "/keloappsessions/" + second_;
    case Case::closeThirdPartySession:
      return kSelf + "/tpappsessions/" + first_;
    case Case::oauthToken:
      return "/oauth/v2/token";
    case Case::userInfo:
      return "/oauth/user/info";
    case Case::resetPassword:
      return kSelf + "/resetpassword";
    case Case::userProfile:
      return kSelf + "/profile";
    case Case::device:
      return kSelf + "/device";
    case Case::backupCodes:
      return kSelf + "/backupcodes";
    case Case::recoveryNumber:
      return kSelf + "/mfamobile";
    case Case::passphrase:
      return kSelf + "/passphrase";
    case Case::syncAuthCodes:
      return kSelf + "/tpsecret";
    case Case::webSessions:
      // One request names all three session kinds in its query, whereas closing a session has a
      // separate path for each kind.
      return kSelf + "?include=WebSessions,TPAppSessions,KeloAppSessions";
    case Case::launcherApps:
      return "/accounts/mobileapp/details";
    case Case::countries:
      return "/api/public/v1/geodetails?get=countries";
    case Case::languages:
      return "/api/public/v1/geodetails?get=languages";
    case Case::timeZones:
      return "/api/public/v1/geodetails?get=timezones";
  }
  // Each listed case returns above; without a default branch, a compiler can warn when a new case
  // is not handled.
  return {};
}

}  // namespace keyvant
