#include "app/AccountsClientSupport.h"

#include <nlohmann/json.hpp>

#include "app/PVUtil.h"

namespace keyvant {

PVNetworkAttachments AccountsClientSupport::signedWith(const std::string& deviceToken) {
  return {{PVNetworkParams::sensitiveData, deviceToken}};
}

std::optional<std::string> AccountsClientSupport::currentDeviceToken() {
  return PVUtil::shared()->encryptedDeviceToken();
}

platform::Error AccountsClientSupport::error(const std::string& description) {
  return platform::Error::withDescription(PVUtil::shared()->appConfig().bundleService(), 1, description);
}

platform::Error AccountsClientSupport::notSent(const std::string& description) {
  return platform::Error::withDescription(kNotSentDomain, 1, description);
}

platform::Error AccountsClientSupport::noDevice() { return notSent("No device is registered for the account"); }

platform::Error AccountsClientSupport::noAccount() { return notSent("The account is not signed in on this device"); }

}  // namespace keyvant
