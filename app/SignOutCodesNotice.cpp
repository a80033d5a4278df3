#include "app/SignOutCodesNotice.h"

#include <algorithm>

#include "app/Authenticator/AuthenticatorDataHandler.h"
#include "app/Authenticator/PreferredSyncAccount.h"
#include "app/MultiUserUtil/PVAuthenticatorSecret.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "platform/foundation/UserDefaults.h"

namespace keyvant {
namespace {

// As the clean-up decides: the phone's codes go when the list becomes empty without the account
// (or is gone already, another process having taken the account off it).
std::optional<AuthenticatorDataHandler::Secrets> codesLeavingWith(const std::string& kuid) {
  const auto accounts = PVUserHandler::signedInKUIDs();
  if (!accounts || std::any_of(accounts->begin(), accounts->end(),
                               [&kuid](const std::string& other) { return other != kuid; })) {
    return std::nullopt;
  }
  auto codes = AuthenticatorDataHandler::shared()->getAllAuthSecrets();
  if (!codes || codes->empty()) return std::nullopt;
  return codes;
}

std::string counted(std::size_t count) { return std::to_string(count) + (count == 1 ? " code" : " codes"); }

// The account's backup on the server holds every code as the phone has it: the account is the one the
// codes are synced with, and none has changed since the last sync.
bool backedUpWith(const std::string& kuid, const AuthenticatorDataHandler::Secrets& codes) {
  const auto& defaults = platform::UserDefaults::standard();
  if (PreferredSyncAccount::storedKuid() != kuid ||
      !defaults.boolForKey(PreferredSyncAccount::kAuthSyncEnable) ||
      !defaults.object(PreferredSyncAccount::kLastSyncedTime)) {
    return false;
  }
  return std::none_of(codes.begin(), codes.end(),
                      [](const auto& code) { return code && code->didChange.value_or(false); });
}

}  // namespace

std::optional<std::string> SignOutCodesNotice::forSignOutOf(const std::string& kuid) {
  const auto codes = codesLeavingWith(kuid);
  if (!codes) return std::nullopt;
  return counted(codes->size()) + " on this phone will be removed with this last account.";
}

std::optional<std::string> SignOutCodesNotice::afterSignOutOf(const std::string& kuid) {
  const auto codes = codesLeavingWith(kuid);
  if (!codes) return std::nullopt;
  const auto count = codes->size();
  auto notice =
      counted(count) + " on this phone " + (count == 1 ? "was" : "were") + " removed with this account.";
  if (backedUpWith(kuid, *codes)) {
    notice += std::string(" Signing in again and Sync bring ") + (count == 1 ? "it" : "them") + " back.";
  }
  return notice;
}

std::string SignOutCodesNotice::appendedTo(const std::string& text, const std::string& kuid) {
  const auto notice = forSignOutOf(kuid);
  return notice ? text + "\n\n" + *notice : text;
}

}  // namespace keyvant
