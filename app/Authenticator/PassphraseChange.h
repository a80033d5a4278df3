#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "app/Authenticator/PendingPassphraseChanges.h"
#include "platform/foundation/Error.h"

namespace keyvant {

class PVUser;

// A new sync passphrase for an account whose codes' backup is under the one before takes two
// requests: the server's record takes the passphrase, then the backup moves under it. The app's end,
// a move that failed or the server's sign-out between the two leave the server's passphrase and the
// backup's apart, and a new phone then refuses the new passphrase. So from before the first request
// goes until the move's success the change is kept pending (PendingPassphraseChanges, which the
// account's sign-out leaves), and the account's next tabs (a start, or its sign-in again) finish it.
class PassphraseChange {
 public:
  // Whether setting `passphrase` moves the account's backup: its codes sync under another one.
  static bool movesBackup(const PVUser& user, const std::string& passphrase);
  // The server's time of the passphrase it took, from its answer; none when the answer names none.
  static void takeServerTime(PVUser& user, const std::optional<nlohmann::json>& reply);
  // Before the request that sets `passphrase` goes: the change is pending, the backup under the
  // passphrase the record holds.
  static PendingPassphraseChange ask(const PVUser& user, const std::string& passphrase);
  // What the request's answer makes of the change: taken, with the server's time, or refused, when
  // nothing is pending any more. One that never came (lost on the way) may have been taken: the
  // next start asks the server's time.
  static std::optional<PendingPassphraseChange> answered(const PendingPassphraseChange& asked,
                                                         const std::optional<nlohmann::json>& reply,
                                                         const std::optional<platform::Error>& error);
  // The backup has moved under the change's passphrase: nothing is pending, and a record that syncs
  // under the one before takes it. False when the change is no longer the account's pending one.
  static bool moved(const PendingPassphraseChange& change);
  // The record holds `passphrase`, the one the backup is under; saved.
  static void keep(PVUser& user, const std::string& passphrase);

  // What the account's tabs say of a pending change they took up: the message, and whether the
  // change is done.
  using Said = std::function<void(const std::string& message, bool finished)>;
  // Moves the backup of the account's pending change, once its launch sync has brought the
  // server's passphrase time. A finished move is said; one that failed stays pending and is said
  // with its reason (nothing for a refused session, whose pop-up says it). One the server's
  // passphrase has moved on from since (set on another device) is dropped and said, and so is one
  // whose answer never came and that the server never took. `said` comes on the main queue.
  static void finishPending(const std::string& kuid, const Said& said);

 private:
  static void finish(const PendingPassphraseChange& change, const Said& said);
  // A change an earlier version kept on the account's record joins the pending ones.
  static void takeUpKeptOnRecord(PVUser& user);
};

}  // namespace keyvant
