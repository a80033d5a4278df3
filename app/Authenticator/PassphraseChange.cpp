#include "app/Authenticator/PassphraseChange.h"

#include <nlohmann/json.hpp>

#include "app/AccountsServerReply.h"
#include "app/Authenticator/AuthenticatorDataHandler.h"
#include "app/Authenticator/PreferredSyncAccount.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/UIViewControllerExtension.h"
#include "app/Utils/Localized.h"
#include "platform/foundation/UserDefaults.h"

namespace keyvant {
namespace {

// The answer's passphrase time, read as Swift reads an Int64: a whole number, never a Boolean.
std::optional<std::int64_t> passphraseTime(const nlohmann::json& passphrase) {
  const auto found = passphrase.find("passphrase_time");
  if (found == passphrase.end() || !found->is_number()) return std::nullopt;
  if (found->is_number_integer()) return found->get<std::int64_t>();
  const double value = found->get<double>();
  if (value != static_cast<double>(static_cast<std::int64_t>(value))) return std::nullopt;
  return static_cast<std::int64_t>(value);
}

}  // namespace

bool PassphraseChange::movesBackup(const PVUser& user, const std::string& passphrase) {
  const auto preferred = platform::UserDefaults::standard().stringForKey(k_PreferredSyncAccountKUID);
  return user.passPhrase && *user.passPhrase != passphrase && preferred == user.kuid;
}

void PassphraseChange::takeServerTime(PVUser& user, const std::optional<nlohmann::json>& reply) {
  if (!reply || !reply->is_object()) return;
  const auto passphrase = reply->find("passphrase");
  if (passphrase == reply->end() || !passphrase->is_object()) return;
  user.oldPassphraseTime = passphraseTime(*passphrase);
  user.newPassphraseTime = user.oldPassphraseTime;
}

void PassphraseChange::keepPending(PVUser& user, const std::string& passphrase) {
  user.pendingPassphrase = passphrase;
  user.save();
}

void PassphraseChange::keep(PVUser& user, const std::string& passphrase) {
  user.hasPassphrase = true;
  user.passPhrase = passphrase;
  user.pendingPassphrase.reset();
  user.save();
}

void PassphraseChange::finishPending(const Said& said) {
  const auto users = PVUserHandler::shared()->getAllSavedUsers();
  if (!users) return;
  for (const auto& user : *users) {
    if (!user->pendingPassphrase) continue;
    // The launch sync brought a newer time than the one the change set: another device set the
    // passphrase since, and the backup follows that one.
    if (user->newPassphraseTime != user->oldPassphraseTime) {
      user->pendingPassphrase.reset();
      user->save();
      said(Localized::string("PVPassphrase_change_overtaken"), false);
      continue;
    }
    finish(user->kuid, *user->pendingPassphrase, said);
  }
}

void PassphraseChange::finish(const std::string& kuid, const std::string& passphrase, const Said& said) {
  const auto user = PVUserHandler::shared()->getUser(kuid);
  if (!user) return;
  // No backup of this account's is under the passphrase before: the server's record was all there was.
  if (!movesBackup(*user, passphrase)) return keep(*user, passphrase);
  AuthenticatorDataHandler::shared()->changeBackupPassphrase(
      kuid, *user->passPhrase, passphrase,
      [kuid, passphrase, said](std::optional<nlohmann::json>, std::optional<platform::Error> error) {
        const auto user = PVUserHandler::shared()->getUser(kuid);
        // Signed out meanwhile, or another change taken up.
        if (!user || user->pendingPassphrase != passphrase) return;
        if (error) {
          if (AccountsServerReply::isRefusedAuthorisation(*error)) return;
          return said(Localized::format("PVPassphrase_change_pending",
                                        UIViewControllerExtension::failureReason(*error)),
                      false);
        }
        keep(*user, passphrase);
        said(Localized::string("PVPassphrase_change_finished"), true);
      });
}

}  // namespace keyvant
