/*
 * Takes a snapshot of a departing account. The email comes from the account's record and the data
 * centre from single sign-on, so the snapshot must be taken before either is cleared; whatever is
 * not found there stays absent.
 */
#include "app/LeavingAccount.h"

#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "platform/passgate/KPassgate.h"

namespace keyvant {

LeavingAccount LeavingAccount::readNow(const std::string& kuid, SignOutCause cause) {
  LeavingAccount account{kuid, std::nullopt, std::nullopt, cause};
  if (const auto user = PVUserHandler::shared()->getUser(kuid)) account.email = user->userEmail;
  account.location = dataCentreOf(kuid);
  return account;
}

// No entry for the id and an entry without a location both give none.
std::optional<std::string> LeavingAccount::dataCentreOf(const std::string& kuid) {
  const auto info = platform::passgate::KPassgate::getDCLInfoForKuid(kuid);
  if (!info) return std::nullopt;
  const auto location = info->find("location");
  return location == info->end() ? std::nullopt : std::optional<std::string>(location->second);
}

}  // namespace keyvant
