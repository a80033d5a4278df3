#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace keyvant {

class PVUser;

// A new sync passphrase for an account whose codes' backup is under the one before takes two
// requests: the server's record takes the passphrase, then the backup moves under it. The app's end
// (or a move that failed) leaves the server's passphrase and the backup's apart, and a new phone
// then refuses the new passphrase. So from the first answer to the move's success the change is
// kept pending on the account's record, and the next start finishes it.
class PassphraseChange {
 public:
  // Whether setting `passphrase` moves the account's backup: its codes sync under another one.
  static bool movesBackup(const PVUser& user, const std::string& passphrase);
  // The server's time of the passphrase it took, from its answer; none when the answer names none.
  static void takeServerTime(PVUser& user, const std::optional<nlohmann::json>& reply);
  // The server took `passphrase` and the backup has yet to move: saved with the record.
  static void keepPending(PVUser& user, const std::string& passphrase);
  // The record holds `passphrase`, the one the backup is under, and nothing pending; saved.
  static void keep(PVUser& user, const std::string& passphrase);

  // What a start says of a pending change it took up: the message, and whether the change is done.
  using Said = std::function<void(const std::string& message, bool finished)>;
  // Moves the backup of each account that has a change pending. A finished move is said; one
  // that failed stays pending for the next start and is said with its reason (nothing for a refused
  // session, whose pop-up says it). One the server's passphrase has moved on from since (set on
  // another device) is dropped and said. Run once the launch sync has brought the server's
  // passphrase time; `said` comes on the main queue.
  static void finishPending(const Said& said);

 private:
  static void finish(const std::string& kuid, const std::string& passphrase, const Said& said);
};

}  // namespace keyvant
