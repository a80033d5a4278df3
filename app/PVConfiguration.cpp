/*
 * Derives identifiers, build type and scopes from the single stored enum value. The names that
 * differ by family go through isInHouse(), the accounts address and client ID are looked up in
 * PVEnvironment, and some checks rely on the numeric order of the enumerators.
 */
#include "app/PVConfiguration.h"

#include "app/PVEnvironment.h"

namespace keyvant {

// Checking the two ends is enough because the enumerators run from 0 to 8 without a gap. One added
// after LocalTestMachine4 has to replace it here, or its number would be refused.
std::optional<PVConfiguration> PVConfiguration::fromRawValue(std::int64_t rawValue) {
  if (rawValue < Live || rawValue > LocalTestMachine4) return std::nullopt;
  return PVConfiguration(static_cast<Value>(rawValue));
}

bool PVConfiguration::isInHouse() const { return value_ == LiveMDM || value_ == LocalMDM; }

std::string PVConfiguration::bundleService() const {
  return isInHouse() ? "com.kelo.inhouse.keyvant" : "com.kelo.iamlogin";
}

std::string PVConfiguration::appGroup() const {
  return isInHouse() ? "group.kelo.inhouse.iam" : "group.kelo.iamtest";
}

std::string PVConfiguration::extnGroup() const {
  return isInHouse() ? "group.kelo.inhouse.keyvantextn" : "group.kelo.keyvant.extn";
}

std::string PVConfiguration::urlScheme() const { return isInHouse() ? "kkvmdm://" : "kkv://"; }

std::string PVConfiguration::accountsBaseURL() const {
  return PVEnvironment::shared().accountsBaseURL(*this);
}

std::string PVConfiguration::oauthClientID() const { return PVEnvironment::shared().oauthClientID(*this); }

// There is no default case, so a compiler can point out an enumerator missing here. The four test
// machines leave the switch and share 5.
std::int64_t PVConfiguration::ssoBuildType() const {
  switch (value_) {
    case Live:
      return 3;
    case Local:
    case LocalAf:
      return 0;
    case LiveMDM:
      return 4;
    case LocalMDM:
      return 1;
    case LocalTestMachine:
    case LocalTestMachine2:
    case LocalTestMachine3:
    case LocalTestMachine4:
      break;
  }
  return 5;
}

// Depends on the enum order: values up to 4 pass except 2, which leaves 0, 1, 3 and 4. The test
// machines start at 5 and fail the first test.
bool PVConfiguration::hasPhotoScopes() const { return value_ <= LocalMDM && value_ != LocalAf; }

std::vector<std::string> PVConfiguration::scopes() const {
  std::vector<std::string> scopes = {
      "idpserver.profile.READ",
      "idpserver.profile.UPDATE",
      "idpserver.userprofile.UPDATE",
      "idpserver.userprofile.READ",
      "idpserver.userbackupcode.UPDATE",
      "idpserver.usersessions.READ",
      "idpserver.usersessions.DELETE",
      "idpserver.mfalogout.DELETE",
      "idpserver.userpassword.UPDATE",
      "idpserver.device.ALL",
      "idpserver.mfa.UPDATE",
      "idpserver.tpsecret.DELETE",
      "idpserver.tpsecret.CREATE",
      "idpserver.tpsecret.READ",
      "idpserver.tpsecret.UPDATE",
      "idpserver.recovery.CREATE",
      "idpserver.recovery.DELETE",
      "idpserver.reauth.CREATE",
      "idpserver.reauth.UPDATE",
      "idpserver.signinpreference.UPDATE",
      "idpserver.mobilerecovery.CREATE",
      "idpserver.mobilerecovery.READ",
      "idpserver.mobilerecovery.UPDATE",
      "idpserver.mobilerecovery.DELETE",
  };
  if (hasPhotoScopes()) {
    scopes.push_back("profile.userphoto.UPDATE");
    scopes.push_back("profile.userphoto.DELETE");
  }
  return scopes;
}

}  // namespace keyvant
