/*
 * Turns an account id into what a request needs: the user record, the encrypted device token and
 * the server address. A missing record or token ends the lookup with an error instead. Both of
 * those errors pass through one helper, which swaps in the session-expired text when there is no
 * current user.
 */
#include "app/AccountsClientSupport.h"

#include <nlohmann/json.hpp>

#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVUtil.h"
#include "app/Utils/Localized.h"

namespace keyvant {
namespace {

platform::Error unlessSessionEnded(const std::string& description) {
  if (!PVUserHandler::shared()->getCurrentUser()) {
    return AccountsClientSupport::notSent(Localized::string("Common_session_expired"));
  }
  return AccountsClientSupport::notSent(description);
}

}  // namespace

PVNetworkAttachments AccountsClientSupport::signedWith(const std::string& deviceToken) {
  return {{PVNetworkParams::sensitiveData, deviceToken}};
}

PVNetworkAttachments AccountsClientSupport::signedWith(const std::string& deviceToken,
                                                       const std::string& pushToken) {
  return {{PVNetworkParams::sensitiveData, deviceToken}, {PVNetworkParams::signingPushToken, pushToken}};
}

std::variant<AccountsClientSupport::Account, platform::Error> AccountsClientSupport::account(const std::string& kuid) {
  // An empty id is not looked up but handled as an account that is not there.
  auto user = kuid.empty() ? nullptr : PVUserHandler::shared()->getUser(kuid);
  if (!user) return noAccount();
  auto deviceToken = user->encryptedDeviceToken();
  if (!deviceToken) return noDevice();
  // Must be read before the return moves `user`, which leaves the pointer null.
  auto baseURL = baseURLOf(*user);
  return Account{std::move(user), std::move(*deviceToken), std::move(baseURL)};
}

std::string AccountsClientSupport::baseURLOf(const PVUser& user) {
  // Only an absent address falls back; the configuration's is fetched either way, as the argument
  // of value_or is evaluated first.
  return user.baseURL.value_or(PVUtil::shared()->appConfig().accountsBaseURL());
}

platform::Error AccountsClientSupport::error(const std::string& description) {
  return platform::Error::withDescription(PVUtil::shared()->appConfig().bundleService(), 1, description);
}

platform::Error AccountsClientSupport::notSent(const std::string& description) {
  return platform::Error::withDescription(kNotSentDomain, 1, description);
}

platform::Error AccountsClientSupport::noDevice() {
  return unlessSessionEnded("No device is registered for the account");
}

platform::Error AccountsClientSupport::noAccount() {
  return unlessSessionEnded("The account is not signed in on this device");
}

}  // namespace keyvant
