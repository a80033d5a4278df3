#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Data.h"

namespace keyvant {

// A new sync passphrase of an account whose codes' backup is under the one before: the server's
// record takes the new one, then the backup moves under it.
struct PendingPassphraseChange {
  std::string kuid;
  // The passphrase the backup is under, and the new one.
  std::string from;
  std::string to;
  // The server's time of the account's passphrase as the phone knew it when the change was asked.
  std::optional<std::int64_t> timeBefore;
  // Whether the server's answer to the new passphrase came, and the time it gave it.
  bool answered = false;
  std::optional<std::int64_t> timeTaken;

  bool operator==(const PendingPassphraseChange&) const = default;
};

// The passphrase changes under way, at most one an account, from before the request that sets the
// new passphrase goes until the backup has moved under it. They live in a keychain item of their
// own, which an account's sign-out leaves in place: a change the server's sign-out cut short is
// finished when the account signs in again on this phone. Any thread.
class PendingPassphraseChanges {
 public:
  static constexpr const char* kKey = "PVPendingPassphraseChanges";

  static std::optional<PendingPassphraseChange> of(const std::string& kuid);
  // In place of the account's change, if it had one.
  static void keep(const PendingPassphraseChange& change);
  // The account's change becomes `now` (none: nothing is pending) when it is `was` still, not one
  // asked for since; false when it is not.
  static bool replace(const PendingPassphraseChange& was, const std::optional<PendingPassphraseChange>& now);

  // The changes the item's bytes hold, each account's once; a change that is not whole is left
  // out, and bytes that are not such an item hold none.
  static std::vector<PendingPassphraseChange> fromItem(const platform::Data& item);
  static platform::Data itemOf(const std::vector<PendingPassphraseChange>& changes);
};

}  // namespace keyvant
