#include "app/Authenticator/PassphraseChange.h"

#include <nlohmann/json.hpp>

#include "app/AccountsServerReply.h"
#include "app/Authenticator/AuthenticatorDataHandler.h"
#include "app/Authenticator/PreferredSyncAccount.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/UIViewControllerExtension.h"
#include "app/Utils/Localized.h"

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

// The answer's "passphrase" object, when it has one.
const nlohmann::json* passphraseOf(const std::optional<nlohmann::json>& reply) {
  if (!reply || !reply->is_object()) return nullptr;
  const auto passphrase = reply->find("passphrase");
  return passphrase == reply->end() || !passphrase->is_object() ? nullptr : &*passphrase;
}

}  // namespace

bool PassphraseChange::movesBackup(const PVUser& user, const std::string& passphrase) {
  return user.passPhrase && *user.passPhrase != passphrase && PreferredSyncAccount::storedKuid() == user.kuid;
}

void PassphraseChange::takeServerTime(PVUser& user, const std::optional<nlohmann::json>& reply) {
  const auto* passphrase = passphraseOf(reply);
  if (!passphrase) return;
  user.oldPassphraseTime = passphraseTime(*passphrase);
  user.newPassphraseTime = user.oldPassphraseTime;
}

PendingPassphraseChange PassphraseChange::ask(const PVUser& user, const std::string& passphrase) {
  PendingPassphraseChange change{user.kuid, user.passPhrase.value_or(""), passphrase, user.newPassphraseTime, false,
                                 std::nullopt};
  PendingPassphraseChanges::keep(change);
  return change;
}

std::optional<PendingPassphraseChange> PassphraseChange::answered(const PendingPassphraseChange& asked,
                                                                  const std::optional<nlohmann::json>& reply,
                                                                  const std::optional<platform::Error>& error) {
  if (error) {
    if (!AccountsServerReply::isUnanswered(*error) || AccountsServerReply::isRefusedAuthorisation(*error))
      PendingPassphraseChanges::replace(asked, std::nullopt);
    return std::nullopt;
  }
  auto taken = asked;
  taken.answered = true;
  const auto* passphrase = passphraseOf(reply);
  taken.timeTaken = passphrase ? passphraseTime(*passphrase) : std::nullopt;
  if (!PendingPassphraseChanges::replace(asked, taken)) return std::nullopt;
  return taken;
}

bool PassphraseChange::moved(const PendingPassphraseChange& change) {
  if (!PendingPassphraseChanges::replace(change, std::nullopt)) return false;
  // An account signed in again since holds no passphrase: the person types the new one at the next
  // Sync.
  if (const auto user = PVUserHandler::shared()->getUser(change.kuid); user && user->passPhrase == change.from)
    keep(*user, change.to);
  return true;
}

void PassphraseChange::keep(PVUser& user, const std::string& passphrase) {
  user.hasPassphrase = true;
  user.passPhrase = passphrase;
  user.save();
}

void PassphraseChange::takeUpKeptOnRecord(PVUser& user) {
  if (!user.pendingPassphrase) return;
  if (user.passPhrase) {
    PendingPassphraseChanges::keep({user.kuid, *user.passPhrase, *user.pendingPassphrase, std::nullopt, true,
                                    user.oldPassphraseTime});
  }
  user.pendingPassphrase.reset();
  user.save();
}

void PassphraseChange::finishPending(const std::string& kuid, const Said& said) {
  const auto user = PVUserHandler::shared()->getUser(kuid);
  if (!user) return;
  takeUpKeptOnRecord(*user);
  auto change = PendingPassphraseChanges::of(kuid);
  if (!change) return;
  if (!change->answered) {
    // The server's passphrase is still the one before: the request never reached it.
    if (user->newPassphraseTime == change->timeBefore) {
      PendingPassphraseChanges::replace(*change, std::nullopt);
      return said(Localized::string("PVPassphrase_change_not_taken"), false);
    }
    auto taken = *change;
    taken.answered = true;
    taken.timeTaken = user->newPassphraseTime;
    if (!PendingPassphraseChanges::replace(*change, taken)) return;
    change = taken;
  } else if (user->newPassphraseTime != change->timeTaken) {
    // The launch sync brought a newer time than the one the change set: another device set the
    // passphrase since, and the backup follows that one.
    PendingPassphraseChanges::replace(*change, std::nullopt);
    return said(Localized::string("PVPassphrase_change_overtaken"), false);
  }
  finish(*change, said);
}

void PassphraseChange::finish(const PendingPassphraseChange& change, const Said& said) {
  const auto user = PVUserHandler::shared()->getUser(change.kuid);
  if (!user) return;
  const auto done = [change, said](std::optional<nlohmann::json>, std::optional<platform::Error> error) {
    if (error) {
      // Signed out meanwhile: the change waits for the account's next sign-in here.
      if (AccountsServerReply::isRefusedAuthorisation(*error)) return;
      return said(Localized::format("PVPassphrase_change_pending", UIViewControllerExtension::failureReason(*error)),
                  false);
    }
    if (moved(change)) said(Localized::string("PVPassphrase_change_finished"), true);
  };
  // The phone's codes go up with the backup only where they sync with it.
  const auto handler = AuthenticatorDataHandler::shared();
  if (PreferredSyncAccount::storedKuid() == change.kuid && user->passPhrase == change.from) {
    return handler->changeBackupPassphrase(change.kuid, change.from, change.to, done);
  }
  handler->moveBackup(change.kuid, change.from, change.to, done);
}

}  // namespace keyvant
